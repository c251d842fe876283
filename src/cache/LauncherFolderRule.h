#pragma once

#include <vector>

// The system folders where runtime launchers are looked for. A 32-bit process on 64-bit Windows
// sees the 32-bit system folder under the system folder's own name; it reaches the real one
// through the "Sysnative" alias in the Windows folder.
enum class LauncherFolder { kSystem, kSysnative, kSysWow64 };

// The folders of both bitnesses as a process of `processArch` (32 or 64) names them:
// 64-bit process: the system folder and SysWOW64; 32-bit process on 64-bit Windows: Sysnative
// and SysWOW64; 32-bit Windows: the system folder alone.
std::vector<LauncherFolder> launcherFolders(int processArch, bool windowsIs64Bit);
