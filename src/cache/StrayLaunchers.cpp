#include "StrayLaunchers.h"

#include "LauncherVersionRule.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

void RemoveStrayRuntimeLaunchersIn(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        for (const char* name : {"quor.exe", "quorw.exe", "quorws.exe"}) {
            const std::string path = folder + "\\" + name;
            if (!FileUtils::exists(path)) continue;
            if (isStrayLauncherVersion(FileUtils::getFileVersion(path))) FileUtils::deletePersistentFile(path);
        }
    }
}

void RemoveStrayRuntimeLaunchers() {
    std::vector<std::string> folders{SysInfo::getSystem32Dir()};
    if (IsNativeAmd64()) folders.push_back(SysInfo::getSystemWow64Dir());
    RemoveStrayRuntimeLaunchersIn(folders);
}
