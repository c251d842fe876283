// Runs in a throw-away prefix: uses the user's real cache folders, the shared patch caches and
// the system folders, and installs the package.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "cache/CacheFolders.h"
#include "cache/HeldPackage.h"
#include "cache/InstallFlag.h"
#include "cache/PackageExtraction.h"
#include "cache/PatchCache.h"
#include "cache/StrayLaunchers.h"
#include "registry/RegKey.h"
#include "system/Executor.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

namespace {

using ::testing::EndsWith;

// The stream is a temporary, so the file is closed when the statement ends and can be deleted
// right after. Its single byte holds no version information.
void createFile(const std::string& path) {
    std::ofstream(std::filesystem::path(tstrings::toUtf16(path))) << "x";
}

// A failed ASSERT_TRUE marks the test as failed but returns from this helper only, so the calling
// test runs on. FALSE lets the copy replace an existing file.
void copyInstallerTo(const std::string& path) {
    ASSERT_TRUE(CopyFileW(tstrings::toUtf16(hostPath(QRT_INSTALLER_EXE)).c_str(), tstrings::toUtf16(path).c_str(),
                          FALSE))
        << path;
}

TEST(CacheMachine, TheProcessFlagLivesInTheUserDataFolder) {
    std::string path;
    ASSERT_TRUE(GetInstallFlagPath(path));
    EXPECT_THAT(path, EndsWith("\\AppData\\LocalLow\\Kiv\\Quor\\QUOR_INSTALL_FLAG"));
    EXPECT_FALSE(IsInstallInProgress());
    ASSERT_TRUE(SetInstallFlag());
    EXPECT_TRUE(FileUtils::exists(path));
    // The probe is refused although this same process holds the flag, since sharing is checked for
    // each open and not for each process.
    EXPECT_TRUE(IsInstallInProgress());
    // The file exists, so this fails, and the first flag stays in the process-wide pointer for
    // CloseInstallFlag to close.
    EXPECT_FALSE(SetInstallFlag());
    CloseInstallFlag();
    EXPECT_FALSE(FileUtils::exists(path));
    EXPECT_FALSE(IsInstallInProgress());
    // The flag object outlives its close, so this closes it again with no file open, which must do
    // no harm.
    CloseInstallFlag();
}

TEST(CacheMachine, ThePackageIsCachedPerArchitecture) {
    std::string flag;
    ASSERT_TRUE(GetInstallFlagPath(flag));
    // Cutting the flag path at its last backslash gives the folder that also holds the package
    // folders.
    const std::string quor = flag.substr(0, flag.rfind('\\'));
    EXPECT_EQ(PrepareMsiCachePath(64), quor + "\\qrt1.8.0_51_x64\\qrt1.8.0_51.msi");
    EXPECT_EQ(PrepareMsiCachePath(32), quor + "\\qrt1.8.0_51\\qrt1.8.0_51.msi");
}

TEST(CacheMachine, StaleBaseImagesAreDeletedFromBothPatchCaches) {
    for (const int arch : {32, 64}) {
        const std::string cache = getPatchCache(arch);
        std::filesystem::create_directories(std::filesystem::path(tstrings::toUtf16(cache)));
        createFile(cache + "\\baseimage8");
        // The second file shows that only the one named image is deleted, not whatever else the
        // cache holds.
        createFile(cache + "\\baseimage7");
    }
    DeletePatchCacheBaseImages();
    for (const int arch : {32, 64}) {
        EXPECT_FALSE(FileUtils::exists(getPatchCache(arch) + "\\baseimage8")) << arch;
        EXPECT_TRUE(FileUtils::exists(getPatchCache(arch) + "\\baseimage7")) << arch;
    }
    DeletePatchCacheBaseImages();  // nothing left to delete is fine
}

TEST(CacheMachine, NewLaunchersAreRemovedFromBothSystemFolders) {
    ASSERT_TRUE(IsNativeAmd64());
    const std::string system = SysInfo::getSystem32Dir(), wow64 = SysInfo::getSystemWow64Dir();
    // The installer program stands in for a launcher because it carries version information. Its
    // major field is 8 and its third is 510, which is at least 20, so the rule takes it as stray.
    copyInstallerTo(system + "\\quor.exe");  // version 8.0.510.16
    copyInstallerTo(wow64 + "\\quorws.exe");
    RemoveStrayRuntimeLaunchers();
    EXPECT_FALSE(FileUtils::exists(system + "\\quor.exe"));
    EXPECT_FALSE(FileUtils::exists(wow64 + "\\quorws.exe"));
}

TEST(CacheMachine, ALauncherWithoutVersionInformationThrows) {
    TempFolder folder;
    createFile(folder.path() + "\\quorw.exe");
    // The version is read before anything is deleted, so the exception leaves the file in place.
    EXPECT_THROW(RemoveStrayRuntimeLaunchersIn({folder.path()}), std::runtime_error);
    EXPECT_TRUE(FileUtils::exists(folder.path() + "\\quorw.exe"));
}

TEST(CacheMachine, TheEngineInstallsTheHeldPackage) {
    // The embedded package is of this build's architecture: cached in its folder, registered in
    // this program's own registry view.
    const int bits = sizeof(void*) == 4 ? 32 : 64;
    const std::string path = PrepareMsiCachePath(bits);
    HeldPackage held;
    SystemFailure failure;
    // Passing `held` makes the hold start inside the extraction, right after the file is closed
    // and compared with the resource.
    ASSERT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), 103, path, failure, &held), 1);
    ASSERT_TRUE(held.isStillAtPath());
    const std::string msiexec = SysInfo::getSystem32Dir() + "\\msiexec.exe";
    // /qn runs msiexec without any window, so nothing waits for an answer; 0 is its success code.
    EXPECT_EQ(Executor::ExecProcessWaitForFinish(msiexec, "/i \"" + path + "\" /qn", true), 0u);
    EXPECT_TRUE(held.isStillAtPath());
    EXPECT_TRUE(RegKey::exists(RegKey::hklm(), "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.8.0_51"));
    held.release();
    // The removal names the package by its path, so the file has to outlast the hold.
    EXPECT_EQ(Executor::ExecProcessWaitForFinish(msiexec, "/x \"" + path + "\" /qn", true), 0u);
}

}  // namespace
