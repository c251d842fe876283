/*
 * Checks which folders launcherFolders lists for a given process width and Windows width. The
 * lists are compared as vectors, so their order counts as well as their content.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "cache/LauncherFolderRule.h"

// gtest finds this overload by argument-dependent lookup and uses it in failure messages. The
// table is indexed by the enumerator's value, so a new folder needs an entry here.
void PrintTo(LauncherFolder folder, std::ostream* out) {
    static const char* const kNames[] = {"system", "Sysnative", "SysWOW64"};
    *out << kNames[static_cast<int>(folder)];
}

namespace {

using Folders = std::vector<LauncherFolder>;

TEST(LauncherFolderRule, EachBitnessIsSearchedOnceUnderTheNameThisProcessCanReach) {
    struct Case {
        int processArch;
        bool windowsIs64Bit;
        Folders folders;
    };
    const Case cases[] = {
        {64, true, {LauncherFolder::kSystem, LauncherFolder::kSysWow64}},
        // The system folder of a 32-bit process here is SysWOW64 itself.
        {32, true, {LauncherFolder::kSysnative, LauncherFolder::kSysWow64}},
        {32, false, {LauncherFolder::kSystem}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcherFolders(c.processArch, c.windowsIs64Bit), c.folders)
            << c.processArch << "-bit process, 64-bit Windows: " << c.windowsIs64Bit;
}

}  // namespace
