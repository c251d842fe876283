#include "CacheFolders.h"

#include <windows.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "version/ThisBuild.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace {

bool createFolderOrLog(const std::string& path) {
    if (FileUtils::createFolder(path)) return true;
    logit(tstrings::format("Fail to create directory %s, ErrorCode is %d", path.c_str(),
                           static_cast<int>(GetLastError())));
    return false;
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
    FileUtils::createFolder(root_);
    std::string folder = root_ + "\\Kiv\\";
    FileUtils::createFolder(folder);
    folder += "Quor\\";
    FileUtils::createFolder(folder);
    folder += std::string(ThisBuild::kPrefix) + ThisBuild::kVersion + (is64 ? "_x64" : "");
    FileUtils::createFolder(folder);
    return folder + "\\" + ThisBuild::kPrefix + ThisBuild::kVersion + ".msi";
}

bool GetInstallFlagPath(std::string& path) { return CacheFolders::forCurrentUser().installFlagPath(path); }

std::string PrepareMsiCachePath(bool is64) { return CacheFolders::forCurrentUser().prepareMsiCachePath(is64); }
