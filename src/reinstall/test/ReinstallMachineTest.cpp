// Runs in a throw-away prefix: installs stand-in runtime packages and writes the product's keys.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Tstrings.h"
#include "base/test/RecordingPrompts.h"
#include "cache/test/TestPaths.h"
#include "registry/RegKey.h"
#include "system/MsiexecPath.h"
#include "reinstall/ReinstallCheck.h"
#include "system/Executor.h"
#include "system/WinAutoHandle.h"
#include "system/test/LogTail.h"

namespace {

// A silent run's prompts: the checks below are the silent ones unless they say otherwise.
SilentPrompts quiet;

using ::testing::HasSubstr;

// Must name the version that ThisBuild::kVersion holds, because the checks build their key path
// from that constant.
const char* const kVersionKey = "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.8.0_51";

// Uses EXPECT_TRUE because the ASSERT macros only work in functions that return void.
std::string msiexec() {
    std::string path;
    EXPECT_TRUE(GetMsiexecPath(path));
    return path;
}

// The path is quoted in case it contains spaces. The result is the exit code of msiexec, 0 on
// success.
DWORD installPackage(const char* package) {
    return Executor::ExecProcessWaitForFinish(msiexec(), "/i \"" + hostPath(package) + "\" /qn", true);
}

const RegKey& viewOf(int arch) { return arch == 64 ? RegKey::hklm64() : RegKey::hklm32(); }
int otherArch(int arch) { return arch == 64 ? 32 : 64; }

// The stand-in packages are 64-bit ones.
bool isInstalled() { return RegKey::exists(RegKey::hklm64(), kVersionKey); }

// Deletes the product's whole tree in both views, whichever of them a test wrote to. A tree that
// is not there is no error, as the result of the deletion is ignored.
void removeProductKeys() {
    HKEY software = nullptr;
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) != ERROR_SUCCESS)
            continue;
        RegDeleteTreeW(software, L"QuorSoft");
        RegCloseKey(software);
    }
}

// A key of this version as the installation of `arch` leaves it, with an optional "BuildNumber".
void registerThisVersion(int arch, const char* buildNumber) {
    const RegKey key = RegKey::open(viewOf(arch), kVersionKey, RegKey::kWrite);
    key.setString("QuorHome", "C:\\Program Files\\Quor\\qrt1.8.0_51");
    // Without the value the build cannot be read, which the check treats as newer.
    if (buildNumber) key.setString("BuildNumber", buildNumber);
}

class Reinstall : public ::testing::Test {
protected:
    void TearDown() override {
        // The package goes first: isInstalled looks for a key that removeProductKeys deletes, so
        // in the other order the product would stay installed.
        if (isInstalled()) Executor::ExecProcessWaitForFinish(msiexec(), "/x {9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0} /qn", true);
        removeProductKeys();
    }
};

TEST_F(Reinstall, NothingInstalledGoesOn) {
    for (const int arch : {32, 64}) {
        LogTail log;
        EXPECT_EQ(CheckReinstallCase(arch, false, true, quiet), 1) << arch;
        EXPECT_FALSE(IsThisAFamilyUpgrade(arch)) << arch;
        EXPECT_THAT(log.text(), HasSubstr("INFO: No same version QRT exists"));
    }
}

// Each installer looks only at its own registry view: a newer build in the other one is no
// reason to stop.
TEST_F(Reinstall, ANewerOrUnknownBuildInTheInstallersViewStopsTheInstall) {
    for (const int arch : {32, 64}) {
        // "17" is one above the current build, 16. The cast gives both list elements the type
        // const char*, without which the loop's list type could not be deduced.
        for (const char* build : {"17", static_cast<const char*>(nullptr)}) {
            const std::string what = std::to_string(arch) + " " + (build ? build : "missing");
            registerThisVersion(arch, build);
            EXPECT_EQ(CheckReinstallCase(arch, false, true, quiet), 0) << what;
            // The static flag does not help, because the build is compared before the static
            // question is asked.
            EXPECT_EQ(CheckReinstallCase(arch, true, true, quiet), 0) << what;
            // The other view holds no version key, so the check ends at its first step with 1.
            EXPECT_EQ(CheckReinstallCase(otherArch(arch), false, true, quiet), 1) << what << ": the other view";
            EXPECT_TRUE(RegKey::exists(viewOf(arch), kVersionKey)) << what;
            // Cleared on each pass, since the next one expects the opposite view to be empty.
            removeProductKeys();
        }
    }
}

TEST_F(Reinstall, TheSameBuildIsUninstalledByProductCodeFirst) {
    ASSERT_EQ(installPackage(QRT_PACKAGE_B16), 0u);
    ASSERT_TRUE(isInstalled());
    LogTail log;
    // The uninstall happens inside this call; 1 tells the installer to go on afterwards.
    EXPECT_EQ(CheckReinstallCase(64, false, true, quiet), 1);
    EXPECT_FALSE(isInstalled());
    EXPECT_EQ(CheckReinstallCase(64, false, true, quiet), 1) << "the second look finds nothing";
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("Existing build: 16 is same/older than current build: 16"));
    // The quote closes the path of the executable, and /qn follows from the silent flag.
    EXPECT_THAT(text, HasSubstr("msiexec.exe\" /x {9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0} /qn"));
}

TEST_F(Reinstall, AStaticInstallIsReplacedOnlyByAStaticOne) {
    ASSERT_EQ(installPackage(QRT_PACKAGE_STATIC), 0u);
    EXPECT_TRUE(IsVersionStatic("1.8.0_51", 64));
    // The package registers in the 64-bit view only, so the 32-bit lookup finds no entry and
    // answers false.
    EXPECT_FALSE(IsVersionStatic("1.8.0_51", 32));
    // The silent prompts show nothing, so the refusal is -1 and not kReinstallRefusalShown.
    EXPECT_EQ(CheckReinstallCase(64, false, true, quiet), -1);
    EXPECT_TRUE(isInstalled());
    // The same install with the static flag on is uninstalled, and the check goes on.
    EXPECT_EQ(CheckReinstallCase(64, true, true, quiet), 1);
    EXPECT_FALSE(isInstalled());
}

TEST_F(Reinstall, AnUnregisteredProductCodeRunsNothing) {
    struct Case {
        int arch;
        const char* productCode;
    };
    // Each arch has its own product code, so the log must name the one that belongs to the view
    // checked.
    for (const Case& c : {Case{32, "{9D4E2A6B-C3F1-4B7D-A5E8-1C83218051F0}"},
                          Case{64, "{9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0}"}}) {
        // Only the version key is written, with no entry under Uninstall. Build 16 passes the
        // build check and the lookup of the product code then fails, so msiexec is not started.
        registerThisVersion(c.arch, "16");
        LogTail log;
        EXPECT_EQ(CheckReinstallCase(c.arch, false, true, quiet), 1) << c.arch;
        EXPECT_TRUE(RegKey::exists(viewOf(c.arch), kVersionKey)) << c.arch;
        // The status follows the code after a colon; 2 is ERROR_FILE_NOT_FOUND.
        EXPECT_THAT(log.text(), HasSubstr(std::string("ERROR: GUID not found") + c.productCode + ":2"));
        removeProductKeys();
    }
}

TEST_F(Reinstall, AnInteractiveRunNamesTheNewerBuild) {
    // The key alone is enough, as a newer build is refused before any product code is looked up.
    registerThisVersion(64, "17");
    RecordingPrompts prompts;
    EXPECT_EQ(CheckReinstallCase(64, false, false, prompts), 0);
    // Fatal on a mismatch, because the lines below index the first message.
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].kind, Prompts::Kind::kError);
    EXPECT_EQ(prompts.told[0].caption, "A Newer Version of this Product Already Exists");
    EXPECT_EQ(prompts.told[0].text,
              "A newer build of this version of Quor already exists on your system. It is not possible to install an "
              "older build. Click OK to exit this installation.");
}

// The refusal of a static install is told once; only an answered refusal ends the run quietly
// (with 0), a refusal nobody saw stays a refusal (-1).
TEST_F(Reinstall, AnInteractiveStaticRefusalIsToldAndAnswered) {
    ASSERT_EQ(installPackage(QRT_PACKAGE_STATIC), 0u);
    RecordingPrompts answered;
    EXPECT_EQ(CheckReinstallCase(64, false, false, answered), kReinstallRefusalShown);
    ASSERT_EQ(answered.told.size(), 1u);
    EXPECT_EQ(answered.told[0].caption, "Unable to Reinstall");
    // The refusal above left the package installed, so this run meets the same case and differs
    // only in the prompt's answer: false gives -1.
    RecordingPrompts unanswered(false);
    EXPECT_EQ(CheckReinstallCase(64, false, false, unanswered), -1);
    EXPECT_EQ(unanswered.told.size(), 1u);
    EXPECT_TRUE(isInstalled());
}

TEST_F(Reinstall, AFamilyUpgradeComesFromAnOlderFamilyInTheInstallersView) {
    for (const int arch : {32, 64}) {
        const auto add = [](int view, const char* version) {
            RegKey::open(viewOf(view), std::string("SOFTWARE\\QuorSoft\\Quor Runtime Environment\\") + version,
                         RegKey::kWrite)
                .setString("QuorHome", "C:\\q");
        };
        // 1.7 is older than this build's 1.8, so this is an upgrade in the view it was written to
        // and nowhere else.
        add(arch, "1.7.0_80");
        EXPECT_TRUE(IsThisAFamilyUpgrade(arch)) << arch;
        EXPECT_FALSE(IsThisAFamilyUpgrade(otherArch(arch))) << arch << ": the other view";
        // The newest runtime is now 1.8.0_20, of the same family. The older 1.7.0_80 is still
        // there but no longer decides.
        add(arch, "1.8.0_20");
        EXPECT_FALSE(IsThisAFamilyUpgrade(arch)) << arch;
        removeProductKeys();
    }
}

}  // namespace
