#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "OsVersion.h"

// What the installer asks about the machine. The version record and the operating-system index
// are filled once, before main/WinMain runs, and only read afterwards. Folder paths are UTF-8.
class SysInfo {
public:
    // Fills the process-wide version record: RtlGetVersion, else GetVersionEx; never throws.
    static void initialize();

    static OsVersion osVersion();
    static bool isVersionAtLeast(uint32_t major, uint32_t minor);
    static int getOsIndex();
    static std::string getOsName();
    // "amd64" on an AMD64 machine, else "i586".
    static std::string getProcessorName();

    static bool isWow64();
    static std::string getProcessModulePath();
    // The temporary-files folder without trailing separators.
    static std::string getTempDir();

    static std::string getCommonAppDataDir();
    static std::string getSystem32Dir();
    static std::string getWindowsDir();
    static std::string getProgramFilesCommonX86Dir();
    static std::string getSystemWow64Dir();
};

// The native system reports processor architecture AMD64.
bool IsNativeAmd64();
// True unless the machine is AMD64 and the process is not under WOW64.
bool IsRunning32Bit();

// The folder for the user's data, in UTF-8 with every character of its wide name: the roaming
// application-data folder before Vista (false when the shell cannot tell), else LocalLow (when
// the shell cannot tell, `folder` is left as it was and the answer is still true).
bool GetUserDataFolder(std::string& folder);
// The same for a given operating-system index.
bool GetUserDataFolderForOsIndex(int osIndex, std::string& folder);
