#include "CacheFolders.h"

#include <windows.h>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "version/ThisBuild.h"
#include "system/FileUtils.h"
#include "system/HeldFolders.h"
#include "system/SysInfo.h"

namespace {

bool holdFolderOrLog(HeldFolders& folders, const std::string& name) {
    const DWORD result = folders.holdSub(name, true);
    if (result == ERROR_SUCCESS) return true;
    // A refused link is logged where it is found.
    if (result != HeldFolders::kLinkRefused)
        logit(tstrings::format("Fail to create directory %s\\, ErrorCode is %d", folders.path().c_str(),
                               static_cast<int>(result)));
    return false;
}

}  // namespace

CacheFolders CacheFolders::forCurrentUser() {
    std::string folder;
    if (!GetUserDataFolder(folder)) {
        QRT_LOG_ERROR("The user data folder is unknown");
        return CacheFolders(std::string());
    }
    return CacheFolders(folder);
}

bool CacheFolders::installFlagPath(std::string& path) const {
    if (root_.empty()) return false;
    HeldFolders folders;
    const DWORD base = folders.holdBase(root_);
    if (base != ERROR_SUCCESS) {
        if (base != HeldFolders::kLinkRefused)
            logit(tstrings::format("Fail to create directory %s\\Kiv\\, ErrorCode is %d", root_.c_str(),
                                   static_cast<int>(base)));
        return false;
    }
    // Each folder is made inside the one before, so "Quor" is not tried when "Kiv" failed.
    if (!holdFolderOrLog(folders, "Kiv") || !holdFolderOrLog(folders, "Quor")) return false;
    path = root_ + "\\Kiv\\Quor\\QUOR_INSTALL_FLAG";
    return true;
}

DWORD CacheFolders::prepareMsiCache(int arch, HeldFolders& folders, std::string& packagePath) const {
    if (root_.empty()) return ERROR_PATH_NOT_FOUND;
    const std::string cacheFolder = ThisBuild::cacheFolderName(arch);
    packagePath = root_ + "\\Kiv\\Quor\\" + cacheFolder + "\\" + ThisBuild::kPrefix + ThisBuild::kVersion + ".msi";
    FileUtils::createFolder(root_);
    return folders.hold(root_, {"Kiv", "Quor", cacheFolder}, true);
}

std::string CacheFolders::prepareMsiCachePath(int arch) const {
    HeldFolders folders;
    std::string path;
    prepareMsiCache(arch, folders, path);
    return path;
}

bool GetInstallFlagPath(std::string& path) { return CacheFolders::forCurrentUser().installFlagPath(path); }

std::string PrepareMsiCachePath(int arch) { return CacheFolders::forCurrentUser().prepareMsiCachePath(arch); }
