#include <windows.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "base/Tstrings.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// What the system itself reports, read here without SysInfo.
OsVersion versionFromNtdll() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    OSVERSIONINFOEXW record = {};
    // RtlGetVersion uses this size to tell which form of the structure it was given, so it must be
    // set before the call.
    record.dwOSVersionInfoSize = sizeof(record);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll"), "RtlGetVersion")));
    EXPECT_TRUE(rtlGetVersion != nullptr);
    // A failed EXPECT does not end the function, so the pointer still needs this check. If the
    // call were skipped, the version would stay 0 and the caller's check for a major above 0 would
    // fail.
    if (rtlGetVersion) rtlGetVersion(&record);
    OsVersion v;
    v.major = record.dwMajorVersion;
    v.minor = record.dwMinorVersion;
    v.servicePackMajor = record.wServicePackMajor;
    v.workstation = record.wProductType == VER_NT_WORKSTATION;
    return v;
}

std::string lower(const std::string& text) { return tstrings::toLower(text); }

TEST(SysInfo, VersionFollowsWhatTheSystemReports) {
    const OsVersion reported = versionFromNtdll();
    EXPECT_GT(reported.major, 0u);
    EXPECT_EQ(SysInfo::osVersion().major, reported.major);
    EXPECT_EQ(SysInfo::osVersion().minor, reported.minor);
    EXPECT_EQ(SysInfo::getOsIndex(), reported.osIndex());
    EXPECT_EQ(SysInfo::getOsName(), reported.osName());
    EXPECT_TRUE(SysInfo::isVersionAtLeast(reported.major, reported.minor));
    // The next major with minor 0 must be refused whatever the current minor is.
    EXPECT_FALSE(SysInfo::isVersionAtLeast(reported.major + 1, 0));
    SysInfo::initialize();  // again: the same answer
    EXPECT_EQ(SysInfo::osVersion().major, reported.major);
}

// The tests run on 64-bit Windows in both builds: the 32-bit test program runs under WOW64 and
// knows it, the 64-bit one does not; both name the machine's processor.
TEST(SysInfo, ThisProgramsBitnessOnA64BitMachine) {
    // Pointers take four bytes only in the 32-bit build, so the same test expects the right answer
    // in both.
    const bool this32Bit = sizeof(void*) == 4;
    EXPECT_TRUE(IsNativeAmd64());
    EXPECT_EQ(SysInfo::isWow64(), this32Bit);
    EXPECT_EQ(IsRunning32Bit(), this32Bit);
    EXPECT_EQ(SysInfo::getProcessorName(), "amd64");
}

TEST(SysInfo, WellKnownFolders) {
    EXPECT_THAT(lower(SysInfo::getSystem32Dir()), EndsWith("\\system32"));
    EXPECT_THAT(lower(SysInfo::getSystemWow64Dir()), EndsWith("\\syswow64"));
    EXPECT_THAT(lower(SysInfo::getWindowsDir()), EndsWith("\\windows"));
    EXPECT_THAT(lower(SysInfo::getProgramFilesCommonX86Dir()), EndsWith("\\program files (x86)\\common files"));
    EXPECT_TRUE(FileUtils::exists(SysInfo::getCommonAppDataDir()));
    const std::string temp = SysInfo::getTempDir();
    EXPECT_TRUE(FileUtils::exists(temp));
    // Callers add their own backslash before a name, so the folder must come without one.
    EXPECT_NE(temp.back(), '\\');
    const std::string module = SysInfo::getProcessModulePath();
    // Tied to the file name of the test program; renaming that program breaks this check.
    EXPECT_THAT(lower(module), EndsWith("system_win_test.exe"));
    EXPECT_TRUE(FileUtils::exists(module));
}

// What the shell itself answers, wide, as UTF-8.
std::string knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* wide = nullptr;
    EXPECT_EQ(SHGetKnownFolderPath(id, 0, nullptr, &wide), S_OK);
    const std::string folder = wide ? tstrings::toUtf8(wide) : std::string();
    CoTaskMemFree(wide);
    return folder;
}

TEST(UserDataFolder, LocalLowFromVistaOn) {
    std::string folder = "unchanged";
    ASSERT_TRUE(GetUserDataFolder(folder));
    EXPECT_THAT(lower(folder), EndsWith("\\appdata\\locallow"));
    EXPECT_EQ(folder, knownFolder(FOLDERID_LocalAppDataLow));
    for (int index : {2, 3, 7}) {
        std::string later = "unchanged";
        ASSERT_TRUE(GetUserDataFolderForOsIndex(index, later));
        EXPECT_EQ(later, folder) << index;
    }
}

TEST(UserDataFolder, RoamingApplicationDataBeforeVista) {
    wchar_t expected[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, expected), S_OK);
    for (int index : {0, 1}) {
        std::string folder;
        ASSERT_TRUE(GetUserDataFolderForOsIndex(index, folder));
        EXPECT_EQ(folder, tstrings::toUtf8(expected)) << index;
    }
}

}  // namespace
