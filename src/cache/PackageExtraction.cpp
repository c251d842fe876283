#include "PackageExtraction.h"

#include "ChunkedWriter.h"
#include "FailWithSystemError.h"
#include "HeldPackage.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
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

int ExtractInstallerResource(HINSTANCE instance, int resourceId, const std::string& path, bool silent,
                             HeldPackage* held) {
    ResourceBytes bytes;
    if (!findPackageResource(instance, resourceId, bytes)) {
        QRT_LOG_ERROR("Package resource " << resourceId << " not found");
        return 0;
    }
    AutoFileHandle file(CreateFileW(tstrings::toUtf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) FailWithSystemError("Installer : Wrapper.CreateFile ", silent);
    const bool written = ChunkedWriter::writeAll(
        bytes.data, bytes.size, [&file](const uint8_t* data, size_t size, size_t& count) {
            return writeFileChunk(file.get(), data, size, count);
        });
    if (!written) FailWithSystemError("Installer : Wrapper.WriteFile (In small chunks) ", silent);
    if (!CloseHandle(file.release())) FailWithSystemError("Installer : Wrapper.CloseHandle ", silent);
    if (held) {
        const DWORD result = held->acquire(path, bytes.data, bytes.size);
        if (result != ERROR_SUCCESS) {
            SetLastError(result);
            FailWithSystemError("Installer : Wrapper.HoldPackage ", silent);
        }
    }
    return 1;
}
