/*
 * Maps the bitness of process and Windows to folder names, 64-bit folder first where both exist.
 */
#include "LauncherFolderRule.h"

std::vector<LauncherFolder> launcherFolders(int processArch, bool windowsIs64Bit) {
    if (processArch == 64) return {LauncherFolder::kSystem, LauncherFolder::kSysWow64};
    if (windowsIs64Bit) return {LauncherFolder::kSysnative, LauncherFolder::kSysWow64};
    return {LauncherFolder::kSystem};
}
