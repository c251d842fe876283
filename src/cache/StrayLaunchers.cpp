/*
 * Clears runtime launchers out of the system folders by joining the folder rule and the version
 * rule with real paths. RemoveStrayRuntimeLaunchers turns the folders chosen for this process into
 * paths and hands them to RemoveStrayRuntimeLaunchersIn, which tries each launcher name in each
 * folder. An exception there ends the pass and leaves the later files untouched.
 */
#include "StrayLaunchers.h"

#include "LauncherFolderRule.h"
#include "LauncherVersionRule.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "version/ThisBuild.h"

namespace {

std::string pathOf(LauncherFolder folder) {
    switch (folder) {
        case LauncherFolder::kSysnative: return SysInfo::getWindowsDir() + "\\Sysnative";
        case LauncherFolder::kSysWow64: return SysInfo::getSystemWow64Dir();
        case LauncherFolder::kSystem: break;
    }
    return SysInfo::getSystem32Dir();
}

}  // namespace

void RemoveStrayRuntimeLaunchersIn(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        for (const char* name : {"quor.exe", "quorw.exe", "quorws.exe"}) {
            const std::string path = folder + "\\" + name;
            // A missing launcher is normal and is skipped before its version is read.
            if (!FileUtils::exists(path)) continue;
            if (isStrayLauncherVersion(FileUtils::getFileVersion(path))) FileUtils::deletePersistentFile(path);
        }
    }
}

void RemoveStrayRuntimeLaunchers() {
    // A 32-bit process runs on 64-bit Windows exactly when it runs under WOW64.
    const int arch = ThisBuild::arch();
    const bool windowsIs64Bit = arch == 64 || SysInfo::isWow64();
    std::vector<std::string> folders;
    for (const LauncherFolder folder : launcherFolders(arch, windowsIs64Bit)) folders.push_back(pathOf(folder));
    RemoveStrayRuntimeLaunchersIn(folders);
}
