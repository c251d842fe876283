/*
 * Implements the file operations that call Windows: existence checks, temporary files, deletion
 * and version lookup. Failures mostly surface as exceptions after the reason is logged. Deletion
 * is layered: deletePersistentFile tries tryDeleteFile, which wraps deleteFile, and falls back to
 * deleteOnReboot.
 */
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "FileUtils.h"
#include "WinAutoHandle.h"
#include "base/Logger.h"
#include "base/SysError.h"
#include "base/SystemErrorText.h"
#include "base/Tstrings.h"

namespace {

const unsigned kTempFileAttempts = 100;

// Being noreturn, it lets getFileVersion go on after each check as if the step had succeeded.
[[noreturn]] void failVersionStep(const std::string& message) {
    QRT_LOG_ERROR(message);
    throw std::runtime_error(message);
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

bool FileUtils::exists(const std::string& path) {
    // Folders count as existing too, since they have attributes as well.
    return GetFileAttributesW(tstrings::toUtf16(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileUtils::createFolder(const std::string& path) {
    // A folder that is already there counts as success, so callers can repeat the call.
    return CreateDirectoryW(tstrings::toUtf16(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string FileUtils::createTempFile(const std::string& folder, const std::string& prefix,
                                      const std::string& extension) {
    return createTempFile(folder, prefix, extension, GetTickCount());
}

std::string FileUtils::createTempFile(const std::string& folder, const std::string& prefix,
                                      const std::string& extension, uint32_t firstNumber) {
    for (unsigned attempt = 0; attempt < kTempFileAttempts; ++attempt) {
        // With firstNumber 500 the names run from 500 to 599; the sum is unsigned and wraps to 0
        // past 4294967295.
        const std::string path = folder + "\\" + prefix + std::to_string(firstNumber + attempt) + "." + extension;
        // CREATE_NEW fails when the name is taken, so checking and claiming the name are one step
        // and two callers cannot get the same file. The handle closes on return, leaving the empty
        // file for the caller.
        AutoFileHandle file(CreateFileW(tstrings::toUtf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return path;
    }
    throw std::runtime_error("cannot create temp file");
}

void FileUtils::deleteFile(const std::string& path) {
    if (!DeleteFileW(tstrings::toUtf16(path).c_str())) {
        // Saved first, because the conversions and logging below may change the last error.
        const DWORD error = GetLastError();
        QRT_LOG_ERROR("DeleteFile(" << path << ")" << " failed with " << systemErrorText(error));
        throw std::runtime_error("DeleteFile failed");
    }
}

bool FileUtils::tryDeleteFile(const std::string& path) {
    try {
        deleteFile(path);
        return true;
    } catch (const std::exception&) {
        return false;  // deleteFile has logged why
    }
}

void FileUtils::deleteOnReboot(const std::string& path) {
    // A null target together with this flag asks for deletion instead of a move.
    if (!MoveFileExW(tstrings::toUtf16(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        QRT_THROW_LAST_ERROR("deleteOnReboot(" + path + ") failed", MoveFileExW);
}

void FileUtils::deletePersistentFile(const std::string& path) {
    // The order matters: a missing file ends here without a logged error, and the restart is used
    // just when the immediate deletion has failed.
    if (!exists(path) || tryDeleteFile(path)) return;
    QRT_LOG_INFO("cannot delete file " << path << ", schedule deletion on reboot");
    deleteOnReboot(path);
}

FileUtils::FileVersion FileUtils::getFileVersion(const std::string& path) {
    const std::wstring widePath = tstrings::toUtf16(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
    if (size == 0)
        failVersionStep("GetFileVersionInfoSize for " + quoted(path) + " failed with " +
                        systemErrorText(GetLastError()));
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(widePath.c_str(), 0, size, data.data()))
        failVersionStep("GetFileVersionInfo for " + quoted(path) + " failed with " + systemErrorText(GetLastError()));
    // VerQueryValueW makes this point into data instead of copying, so data must outlive its use.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize))
        failVersionStep("VerQueryValueW for " + quoted(path) + " failed with " + systemErrorText(GetLastError()));
    // The size is checked before any field is read, so a block of another length is refused.
    if (fixed == nullptr || fixedSize != sizeof(VS_FIXEDFILEINFO))
        failVersionStep(tstrings::format("VerQueryValueW returned unexpected buffer size [%d] for \"%s\"",
                                         static_cast<int>(fixedSize), path.c_str()));
    FileVersion version;
    // Each DWORD packs two 16-bit parts, high word first: 0x00020005 in dwFileVersionMS gives
    // major 2 and minor 5.
    version.major = HIWORD(fixed->dwFileVersionMS);
    version.minor = LOWORD(fixed->dwFileVersionMS);
    version.third = HIWORD(fixed->dwFileVersionLS);
    version.fourth = LOWORD(fixed->dwFileVersionLS);
    return version;
}
