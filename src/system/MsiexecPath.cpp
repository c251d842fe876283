/*
 * Picks the folder of msiexec.exe, from the system folder or from the registry depending on the
 * Windows version and product type, and appends the tool's name.
 */
#include "MsiexecPath.h"

#include <windows.h>

#include "base/Logger.h"
#include "registry/RegKey.h"
#include "SysInfo.h"

namespace {

bool isServer() {
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    info.wProductType = VER_NT_WORKSTATION;
    const DWORDLONG condition = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
    // The comparison is negated: whatever is not a workstation, domain controllers included,
    // counts as a server.
    return !VerifyVersionInfoW(&info, VER_PRODUCT_TYPE, condition);
}

}  // namespace

bool GetMsiexecPath(std::string& path) {
    std::string folder;
    if (SysInfo::getOsIndex() == 1 && isServer()) {
        folder = SysInfo::getSystem32Dir();
    } else {
        try {
            folder = RegKey::open(RegKey::hklm(), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer")
                         .queryString("InstallerLocation");
        } catch (const std::exception& error) {
            QRT_LOG_CAUGHT(error);
            return false;
        }
    }
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // Trailing separators are already gone, so "C:\Windows\system32\" gives
    // "C:\Windows\system32\msiexec.exe".
    path = folder + "\\msiexec.exe";
    return true;
}
