#include "CacheFolders.h"

#include <windows.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "driver/ThisBuild.h"
#include "system/SysInfo.h"

namespace {

// True when the folder exists afterwards; `error` is the reason when it does not.
bool createFolder(const std::string& path, DWORD& error) {
    if (CreateDirectoryW(tstrings::toUtf16(path).c_str(), nullptr)) return true;
    error = GetLastError();
    return error == ERROR_ALREADY_EXISTS;
}

bool createFolderOrLog(const std::string& path) {
    DWORD error = 0;
    if (createFolder(path, error)) return true;
    logit(tstrings::format("Fail to create directory %s, ErrorCode is %d", path.c_str(), static_cast<int>(error)));
    return false;
}

void createFolderIgnoringFailure(const std::string& path) {
    DWORD ignored = 0;
    createFolder(path, ignored);
}

std::string ansiToUtf8(const char* ansi) {
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
    if (length <= 1) return std::string();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length) - 1);
    return tstrings::toUtf8(wide);
}

}  // namespace

CacheFolders CacheFolders::forCurrentUser() {
    char folder[MAX_PATH] = {};
    if (!GetUserDataFolder(folder, sizeof(folder))) {
        QRT_LOG_ERROR("The user data folder is unknown");
        return CacheFolders(std::string());
    }
    return CacheFolders(ansiToUtf8(folder));
}

bool CacheFolders::installFlagPath(std::string& path) const {
    if (root_.empty()) return false;
    std::string folder = root_ + "\\Kiv\\";
    if (!createFolderOrLog(folder)) return false;
    folder += "Quor\\";
    if (!createFolderOrLog(folder)) return false;
    path = folder + "QUOR_INSTALL_FLAG";
    return true;
}

std::string CacheFolders::prepareMsiCachePath(bool is64) const {
    if (root_.empty()) return std::string();
    createFolderIgnoringFailure(root_);
    std::string folder = root_ + "\\Kiv\\";
    createFolderIgnoringFailure(folder);
    folder += "Quor\\";
    createFolderIgnoringFailure(folder);
    folder += std::string(ThisBuild::kPrefix) + ThisBuild::kVersion + (is64 ? "_x64" : "");
    createFolderIgnoringFailure(folder);
    return folder + "\\" + ThisBuild::kPrefix + ThisBuild::kVersion + ".msi";
}

bool GetInstallFlagPath(std::string& path) { return CacheFolders::forCurrentUser().installFlagPath(path); }

std::string PrepareMsiCachePath(bool is64) { return CacheFolders::forCurrentUser().prepareMsiCachePath(is64); }
