// Runs in a throw-away prefix: installs stand-in runtime packages and writes the product's keys.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Tstrings.h"
#include "cache/test/BoxAnswer.h"
#include "cache/test/TestPaths.h"
#include "registry/RegKey.h"
#include "reinstall/MsiexecPath.h"
#include "reinstall/ReinstallCheck.h"
#include "system/Executor.h"
#include "system/WinAutoHandle.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

const char* const kVersionKey = "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.8.0_51";

std::string msiexec() {
    std::string path;
    EXPECT_TRUE(GetMsiexecPath(path));
    return path;
}

DWORD installPackage(const char* package) {
    return Executor::ExecProcessWaitForFinish(msiexec(), "/i \"" + hostPath(package) + "\" /qn", true);
}

bool isInstalled() { return RegKey::exists(RegKey::hklm64(), kVersionKey); }

void removeProductKeys() {
    HKEY software = nullptr;
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) != ERROR_SUCCESS)
            continue;
        RegDeleteTreeW(software, L"QuorSoft");
        RegCloseKey(software);
    }
}

// A key of this version as an installation leaves it, with an optional "BuildNumber".
void registerThisVersion(const char* buildNumber) {
    const RegKey key = RegKey::open(RegKey::hklm64(), kVersionKey, RegKey::kWrite);
    key.setString("QuorHome", "C:\\Program Files\\Quor\\qrt1.8.0_51");
    if (buildNumber) key.setString("BuildNumber", buildNumber);
}

class Reinstall : public ::testing::Test {
protected:
    void TearDown() override {
        if (isInstalled()) Executor::ExecProcessWaitForFinish(msiexec(), "/x {9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0} /qn", true);
        removeProductKeys();
    }
};

TEST_F(Reinstall, NothingInstalledGoesOn) {
    LogTail log;
    EXPECT_EQ(CheckReinstallCase(false, true), 1);
    EXPECT_FALSE(IsThisAFamilyUpgrade());
    EXPECT_THAT(log.text(), HasSubstr("INFO: No same version QRT exists"));
}

TEST_F(Reinstall, ANewerOrUnknownBuildStopsTheInstall) {
    for (const char* build : {"17", static_cast<const char*>(nullptr)}) {
        registerThisVersion(build);
        EXPECT_EQ(CheckReinstallCase(false, true), 0) << (build ? build : "missing");
        EXPECT_EQ(CheckReinstallCase(true, true), 0) << (build ? build : "missing");
        EXPECT_TRUE(isInstalled());
        removeProductKeys();
    }
}

TEST_F(Reinstall, TheSameBuildIsUninstalledByProductCodeFirst) {
    ASSERT_EQ(installPackage(QRT_PACKAGE_B16), 0u);
    ASSERT_TRUE(isInstalled());
    LogTail log;
    EXPECT_EQ(CheckReinstallCase(false, true), 1);
    EXPECT_FALSE(isInstalled());
    EXPECT_EQ(CheckReinstallCase(false, true), 1) << "the second look finds nothing";
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("Existing build: 16 is same/older than current build: 16"));
    EXPECT_THAT(text, HasSubstr("msiexec.exe\" /x {9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0} /qn"));
}

TEST_F(Reinstall, AStaticInstallIsReplacedOnlyByAStaticOne) {
    ASSERT_EQ(installPackage(QRT_PACKAGE_STATIC), 0u);
    EXPECT_TRUE(IsVersionStatic("1.8.0_51", true));
    EXPECT_EQ(CheckReinstallCase(false, true), -1);
    EXPECT_TRUE(isInstalled());
    EXPECT_EQ(CheckReinstallCase(true, true), 1);
    EXPECT_FALSE(isInstalled());
}

TEST_F(Reinstall, AnUnregisteredProductCodeRunsNothing) {
    registerThisVersion("16");
    LogTail log;
    EXPECT_EQ(CheckReinstallCase(false, true), 1);
    EXPECT_TRUE(isInstalled());
    EXPECT_THAT(log.text(), HasSubstr("ERROR: GUID not found{9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0}:2"));
}

TEST_F(Reinstall, AnInteractiveRunNamesTheNewerBuild) {
    registerThisVersion("17");
    BoxAnswer answer("A Newer Version of this Product Already Exists", "OK");
    EXPECT_EQ(CheckReinstallCase(false, false), 0);
    EXPECT_THAT(answer.texts(),
                HasSubstr("A newer build of this version of Quor already exists on your system. It is not possible "
                          "to install an older build. Click OK to exit this installation."));
}

TEST_F(Reinstall, AFamilyUpgradeComesFromAnOlderFamily) {
    const auto add = [](const char* version) {
        RegKey::open(RegKey::hklm64(), std::string("SOFTWARE\\QuorSoft\\Quor Runtime Environment\\") + version,
                     RegKey::kWrite)
            .setString("QuorHome", "C:\\q");
    };
    add("1.7.0_80");
    EXPECT_TRUE(IsThisAFamilyUpgrade());
    add("1.8.0_20");
    EXPECT_FALSE(IsThisAFamilyUpgrade());
}

}  // namespace
