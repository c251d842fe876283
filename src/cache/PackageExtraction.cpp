/*
 * Copies a package resource from a module to a file and can leave that file held for the install.
 * WriteInstallerResource finds the bytes, opens the file through a held folder, writes it in
 * chunks, closes it and then has HeldPackage open and compare it. A write failure travels as a
 * step name plus the thread's last error, which ExtractInstallerResource gathers into a
 * SystemFailure.
 */
#include "PackageExtraction.h"

#include "ChunkedWriter.h"
#include "HeldPackage.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "system/FileUtils.h"
#include "system/HeldFolders.h"
#include "system/WinAutoHandle.h"

namespace {

const wchar_t* const kPackageResourceType = L"QUOR_INSTALLER";

struct ResourceBytes {
    const void* data = nullptr;
    DWORD size = 0;
};

bool findPackageResource(HINSTANCE instance, int resourceId, ResourceBytes& bytes) {
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resourceId), kPackageResourceType);
    if (!found) return false;
    const HGLOBAL loaded = LoadResource(instance, found);
    // The bytes belong to the loaded module: they are not freed, and the pointer is good only
    // while the module stays loaded.
    bytes.data = loaded ? LockResource(loaded) : nullptr;
    bytes.size = SizeofResource(instance, found);
    return bytes.data != nullptr;
}

bool writeFileChunk(HANDLE file, const uint8_t* data, size_t size, size_t& written) {
    DWORD count = 0;
    const BOOL ok = WriteFile(file, data, static_cast<DWORD>(size), &count, nullptr);
    written = count;
    // A write that reports success without writing anything would never end.
    if (ok && count == 0) SetLastError(ERROR_WRITE_FAULT);
    return ok != FALSE;
}

}  // namespace

PackageWriteResult WriteInstallerResource(HINSTANCE instance, int resourceId, const std::string& path,
                                          HeldPackage* held, std::string& failedStep) {
    ResourceBytes bytes;
    if (!findPackageResource(instance, resourceId, bytes)) {
        QRT_LOG_ERROR("Package resource " << resourceId << " not found");
        return kPackageResourceMissing;
    }
    // Each step is named before it starts, so that a failing return below leaves the right name
    // behind.
    failedStep = "Installer : Wrapper.CreateFile ";
    HeldFolders folder;
    DWORD error = folder.holdBase(FileUtils::dirname(path));
    AutoFileHandle file;
    if (error == ERROR_SUCCESS)
        file = folder.openFile(FileUtils::basename(path), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr, error);
    if (error == HeldFolders::kLinkRefused) return kPackageLinkRefused;
    if (!file) {
        // The open gives its error through an argument, but the caller reads it from
        // GetLastError(). A folder that could not be held ends here too.
        SetLastError(error);
        return kPackageWriteFailed;
    }
    failedStep = "Installer : Wrapper.WriteFile (In small chunks) ";
    const bool written = ChunkedWriter::writeAll(
        bytes.data, bytes.size, [&file](const uint8_t* data, size_t size, size_t& count) {
            return writeFileChunk(file.get(), data, size, count);
        });
    if (!written) return kPackageWriteFailed;
    failedStep = "Installer : Wrapper.CloseHandle ";
    // Closed by hand so that a failing close is noticed. It must also come before the hold: this
    // handle shares nothing, so acquire() could not open the file while it is open.
    if (!CloseHandle(file.release())) return kPackageWriteFailed;
    if (held) {
        failedStep = "Installer : Wrapper.HoldPackage ";
        const DWORD result = held->acquire(path, bytes.data, bytes.size);
        if (result == HeldFolders::kLinkRefused) return kPackageLinkRefused;
        if (result != ERROR_SUCCESS) {
            SetLastError(result);
            return kPackageWriteFailed;
        }
    }
    failedStep.clear();
    return kPackageWritten;
}

int ExtractInstallerResource(HINSTANCE instance, int resourceId, const std::string& path, SystemFailure& failure,
                             HeldPackage* held) {
    const PackageWriteResult result = WriteInstallerResource(instance, resourceId, path, held, failure.step);
    if (result == kPackageWriteFailed) {
        // Read before logging, which may change the thread's last error.
        failure.error = GetLastError();
        QRT_LOG_ERROR(failure.describe());
    }
    return result;
}
