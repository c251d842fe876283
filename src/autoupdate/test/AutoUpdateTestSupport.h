#pragma once

#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "autoupdate/AutoUpdateInstall.h"
#include "autoupdate/AutoUpdateRules.h"
#include "base/Tstrings.h"
#include "cache/test/TestPaths.h"
#include "registry/RegKey.h"
#include "system/MsiexecPath.h"
#include "system/Executor.h"

// What the component tests look at and clean up on the machine of their throw-away prefix.
namespace autest {

inline std::string msiexec() {
    std::string path;
    GetMsiexecPath(path);
    return path;
}

inline DWORD installPackage(const std::string& package) {
    return Executor::ExecProcessWaitForFinish(msiexec(), "/i \"" + hostPath(package) + "\" ALLUSERS=1 /qn", true);
}

inline void uninstallComponent() {
    Executor::ExecProcessWaitForFinish(msiexec(), std::string("/x ") + autoupdate::kProductCode + " /qn", true);
}

inline std::filesystem::path programFile(const std::string& name) {
    return std::filesystem::path(tstrings::toUtf16(AutoUpdateProgramPath(name)));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// How the registration program was started, one line per start.
inline std::string registrationCalls() { return readFile(programFile("qaureg.calls")); }

inline void deleteTree(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return;
    RegDeleteTreeW(key, path);
    RegCloseKey(key);
}

// Windows keeps the common files folder; Wine's installer removes it with the last package
// that put something in it, and its lookup then fails. Put it back as Windows would have it.
inline void keepCommonFilesFolder() {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMONX86 | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
}

// Back to a machine without the component, its policy, its side files and its Run value.
inline void removeComponentState() {
    uninstallComponent();
    deleteTree(HKEY_LOCAL_MACHINE, L"QuorSoft");
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_ALL_ACCESS | KEY_WOW64_32KEY, &run) == ERROR_SUCCESS) {
        RegDeleteValueW(run, L"KivQuorUpdateSched");
        RegCloseKey(run);
    }
    keepCommonFilesFolder();
    std::error_code ignored;
    std::filesystem::remove_all(programFile("").parent_path().parent_path(), ignored);
}

inline std::string installedVersion() {
    if (!RegKey::exists(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update")) return "";
    return RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update").queryStringOr("AUVersion", "");
}

// The property the stand-in package was installed with ("" when it was not given).
inline std::string packageProperty(const std::string& name) {
    if (!RegKey::exists(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update\\StandIn")) return "<no key>";
    return RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update\\StandIn").queryStringOr(name, "");
}

}  // namespace autest
