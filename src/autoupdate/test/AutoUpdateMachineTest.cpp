// Runs in a throw-away prefix: installs, upgrades and registers stand-in auto-update components
// through msiexec and writes the component's policy keys.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AutoUpdateTestSupport.h"
#include "au/Config.h"
#include "au/RegData.h"
#include "cache/CacheFolders.h"
#include "system/HeldFolders.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Starts after the common files folder, which depends on the machine. The quote before -r shows
// that the whole program path was quoted.
const char* const kRegistration = "\\Quor\\Quor Update\\qaureg.exe\" -r qrt 1.8.0_51-b16";
// The product code is spelled out instead of taken from autoupdate::kProductCode, so a change of
// that constant is noticed here.
const char* const kRemoval = "/x {5E2D91C8-0B7F-4C3A-9D66-A1E8F0B47C23} /qn";

// The tests share one registry and one set of installed programs, so the state is cleared on both
// sides of each test: before it for leftovers of an interrupted run, after it for whatever runs
// next.
class AutoUpdateInstall : public ::testing::Test {
protected:
    void SetUp() override { autest::removeComponentState(); }
    void TearDown() override { autest::removeComponentState(); }

    // Passes no held package, so the check that the path still names the held file is skipped for
    // tests that go through here.
    static int install(const char* package, bool oemUpdate = false, bool enabled = true) {
        return InstallAutoUpdate(oemUpdate, hostPath(package), enabled);
    }

    // An older component with the user's settings in its own layout.
    static void installOlder(const char* package, bool newFormat, const au::Schedule& schedule, int notifyType) {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(autest::installPackage(package), 0u);
        // Written after the package is installed, since a package can bring placeholder values of
        // its own.
        au::Config config(newFormat);
        config.setSchedule(schedule);
        config.setNotifyType(notifyType);
    }

    // Reads the new layout even when the settings began in the old one, because that is where
    // InstallAutoUpdate writes them.
    static void expectSettings(const au::Schedule& schedule, int notifyType) {
        au::Config config(true);
        bool ok = false;
        const au::Schedule found = config.getSchedule(ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(found.frequency, schedule.frequency);
        EXPECT_EQ(found.hour, schedule.hour);
        EXPECT_EQ(found.minute, schedule.minute);
        EXPECT_EQ(config.getNotifyType(), notifyType);
    }
};

TEST_F(AutoUpdateInstall, WithoutAComponentTheNewOneIsInstalledAndRegistered) {
    LogTail log;
    EXPECT_EQ(install(QRT_AU_PACKAGE), 0);
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
    // Empty means the property was not given. Had the package not been installed, packageProperty
    // would return "<no key>" and the check would fail.
    EXPECT_EQ(autest::packageProperty("DISABLE"), "");
    EXPECT_EQ(autest::packageProperty("OEMUPDATE"), "");
    EXPECT_THAT(log.text(), HasSubstr("Auto Update is enabled"));
    EXPECT_THAT(log.text(), Not(HasSubstr(kRemoval)));
}

TEST_F(AutoUpdateInstall, TheSameOrANewerComponentIsLeftAlone) {
    ASSERT_EQ(autest::installPackage(QRT_AU_PACKAGE), 0u);
    // Only the version text changes between rounds; the installed package stays the same. The
    // first value equals the bundled version and shows that equal counts as not upgradable.
    for (const char* version : {"2.8.51.16", "2.8.52.0", "3.0.0.0"}) {
        RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update", RegKey::kWrite).setString("AUVersion", version);
        LogTail log;
        EXPECT_EQ(install(QRT_AU_PACKAGE), -2) << version;
        EXPECT_THAT(log.text(), HasSubstr("AU is not upgradable - Installed version >= the bundled version."));
        // Started command lines are logged with the quoted msiexec path, so its absence rules out
        // both a removal and an install.
        EXPECT_THAT(log.text(), Not(HasSubstr("msiexec.exe\""))) << "nothing is run";
    }
    EXPECT_EQ(autest::registrationCalls(), "");
}

TEST_F(AutoUpdateInstall, AnOlderComponentOfTheNewLayoutIsReplacedKeepingItsSettings) {
    const au::Schedule schedule{0x0210, 5, 33};
    installOlder(QRT_AU_PACKAGE_2_8_51_15, true, schedule, au::Config::kNotifyBeforeInstall);
    LogTail log;
    EXPECT_EQ(install(QRT_AU_PACKAGE), 0);
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    EXPECT_THAT(log.text(), HasSubstr(kRemoval));
    // The old component was removed in between, so matching values must have been read before that
    // and written back afterwards.
    expectSettings(schedule, au::Config::kNotifyBeforeInstall);
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
}

TEST_F(AutoUpdateInstall, AnOlderComponentOfTheOldLayoutHasItsSettingsMovedToTheNewOne) {
    const au::Schedule schedule{0x4001, 22, 10};
    installOlder(QRT_AU_PACKAGE_2_7_0_0, false, schedule, au::Config::kNotifyBeforeInstall);
    // Confirms the starting point: the old layout keeps the frequency as a plain number directly
    // under Policy.
    EXPECT_EQ(RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Quor Update\\Policy").queryDword("Frequency"),
              0x4001u);
    EXPECT_EQ(install(QRT_AU_PACKAGE), 0);
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    const RegKey qucheck = RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Quor Update\\Policy\\qucheck");
    // Text where the old layout had a number shows that the value was written anew through the new
    // layout, not copied as it was.
    EXPECT_EQ(qucheck.queryValue("Frequency").type, static_cast<DWORD>(REG_SZ)) << "protected in the new layout";
    expectSettings(schedule, au::Config::kNotifyBeforeInstall);
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
}

TEST_F(AutoUpdateInstall, UnreadableSettingsOfTheOlderComponentFallBack) {
    ASSERT_EQ(autest::installPackage(QRT_AU_PACKAGE_2_8_51_15), 0u);
    // The package leaves placeholders instead of protected schedule values; both flags set.
    au::RegData(true).setValue(au::kNotifyInstall, 1);
    LogTail log;
    // Neither failed read stops the upgrade: both are logged and the result is still 0.
    EXPECT_EQ(install(QRT_AU_PACKAGE), 0);
    const std::string text = log.text();
    EXPECT_THAT(text, HasSubstr("getSchedule failed: "));
    EXPECT_THAT(text, HasSubstr("getNotifyType failed: "));
    au::Config config(true);
    // A second tail, so the failures logged during the install are not counted against this
    // reading.
    LogTail reread;
    bool ok = false;
    const au::Schedule schedule = config.getSchedule(ok);
    EXPECT_TRUE(ok);
    // The fallback time is not a fixed one, so only its range is checked.
    EXPECT_LT(schedule.hour, 24);
    EXPECT_LT(schedule.minute, 60);
    EXPECT_EQ(config.getNotifyType(), au::Config::kNotifyBeforeDownload);
    EXPECT_THAT(reread.text(), Not(HasSubstr("failed: "))) << "the fallback was carried over, not the placeholder";
}

TEST_F(AutoUpdateInstall, ARestartRequestStillCarriesTheSettingsOverAndRegisters) {
    const au::Schedule schedule{0x0102, 7, 45};
    installOlder(QRT_AU_PACKAGE_2_8_51_15, true, schedule, au::Config::kNotifyBeforeInstall);
    // The restart request of msiexec (3010) must not reach the caller; the result is 0 as for any
    // other install.
    EXPECT_EQ(install(QRT_AU_PACKAGE_REBOOT), 0);
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    expectSettings(schedule, au::Config::kNotifyBeforeInstall);
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
}

TEST_F(AutoUpdateInstall, PropertiesReachThePackage) {
    // The plain enabled case has its own test above. Both OEM rows expect the same properties
    // because enabled is ignored there, and a null logLine means that no text is looked for.
    const struct {
        bool oemUpdate, enabled;
        const char *disable, *oem, *logLine;
    } cases[] = {
        {false, false, "1", "", "Auto Update is disabled via configuration settings"},
        {true, false, "", "1", nullptr},
        {true, true, "", "1", nullptr},
    };
    for (const auto& c : cases) {
        LogTail log;
        EXPECT_EQ(install(QRT_AU_PACKAGE, c.oemUpdate, c.enabled), 0);
        EXPECT_EQ(autest::packageProperty("DISABLE"), c.disable) << c.oemUpdate << c.enabled;
        EXPECT_EQ(autest::packageProperty("OEMUPDATE"), c.oem) << c.oemUpdate << c.enabled;
        if (c.logLine) {
            EXPECT_THAT(log.text(), HasSubstr(c.logLine));
        }
        // Windows' msiexec takes a property glued to the quoted path as part of the path; Wine's
        // msiexec splits them, so the command line itself is checked.
        const char* properties = c.oemUpdate ? "ALLUSERS=1 OEMUPDATE=1 /qn" : "DISABLE=1 ALLUSERS=1 /qn";
        EXPECT_THAT(log.text(), HasSubstr(hostPath(QRT_AU_PACKAGE) + "\" " + properties));
        EXPECT_THAT(log.text(), Not(HasSubstr("Auto Update is enabled")));
        // Without this the next round would find the bundled version installed, get -2 and never
        // pass its properties on.
        autest::removeComponentState();
    }
}

TEST_F(AutoUpdateInstall, FailuresOfTheInstallAndOfTheRegistrationAreReported) {
    LogTail log;
    // Names a package that does not exist, so msiexec does start and the failure is its own.
    const int missing = install(QRT_AU_PACKAGE "-missing");
    EXPECT_NE(missing, 0);
    EXPECT_GT(missing, 0) << "msiexec's own exit code";
    EXPECT_THAT(log.text(), HasSubstr("Auto Update install failed"));
    EXPECT_EQ(autest::registrationCalls(), "");

    autest::writeFile(autest::programFile("qaureg.exitcode"), "7");
    EXPECT_EQ(install(QRT_AU_PACKAGE), -3);
    // A failed registration does not undo the install: the component stays.
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
}

TEST_F(AutoUpdateInstall, WithoutMsiexecNothingIsInstalled) {
    const char* const installerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";
    // This value is in the 64-bit view, unlike the component's own keys.
    const RegKey key = RegKey::open(RegKey::hklm64(), installerKey, RegKey::kWrite);
    const std::string location = key.queryString("InstallerLocation");
    ASSERT_EQ(RegDeleteValueW(key.handle(), L"InstallerLocation"), ERROR_SUCCESS);
    LogTail log;
    const int result = install(QRT_AU_PACKAGE);
    // Put back before any check, because TearDown and later tests need msiexec and
    // removeComponentState does not restore this value.
    key.setString("InstallerLocation", location);
    // A failed registration gives -3 too, so the log text below is what tells the two apart.
    EXPECT_EQ(result, -3);
    EXPECT_THAT(log.text(), HasSubstr("Error: InstallAutoUpdate(), couldn't find WIPath"));
    EXPECT_EQ(autest::installedVersion(), "");
}

TEST_F(AutoUpdateInstall, AnUnparsableInstalledVersionIsAnUnexpectedError) {
    // Only the version value exists here, no package. Its text does not parse, so the comparison
    // throws and InstallAutoUpdate turns that into -4.
    RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update", RegKey::kWrite).setString("AUVersion", "2.8.x");
    EXPECT_EQ(install(QRT_AU_PACKAGE), -4);
}

TEST_F(AutoUpdateInstall, ThePackageResourceIsWrittenToTheUserCacheAndInstalled) {
    // The null module name stands for the running program, so the test executable itself has to
    // carry the package as resource 105.
    EXPECT_EQ(PrepareAndInstallAutoUpdate(GetModuleHandleW(nullptr), false, true), 0);
    EXPECT_EQ(autest::installedVersion(), "2.8.51.16");
    const std::string package = CacheFolders::forCurrentUser().root() + "\\Ostrane\\Quor\\AU\\au.msi";
    // The file is still there once the holds have ended, and it matches the package byte for byte.
    EXPECT_EQ(autest::readFile(std::filesystem::path(tstrings::toUtf16(package))),
              autest::readFile(QRT_AU_PACKAGE));
    EXPECT_THAT(autest::registrationCalls(), HasSubstr(kRegistration));
}

TEST_F(AutoUpdateInstall, AModuleWithoutThePackageResourceInstallsNothing) {
    // kernel32.dll is loaded in every Windows process, so the handle is valid and only the
    // resource is missing. The result comes back before msiexec is even looked up.
    EXPECT_EQ(PrepareAndInstallAutoUpdate(GetModuleHandleW(L"kernel32.dll"), false, true), -5);
    EXPECT_EQ(autest::installedVersion(), "");
}

TEST_F(AutoUpdateInstall, CacheFoldersThatCannotBeCreatedAreReported) {
    TempFolder temp;
    // A plain file with the name of the first folder, used by the last case below.
    autest::writeFile(std::filesystem::path(tstrings::toUtf16(temp.path() + "\\Ostrane")), "a file");
    // The first two roots fail by the first step at the latest, so its message is expected. With
    // the file in the way, the failure is expected one level further down, at Quor.
    const struct {
        std::string root;
        const char* message;
    } cases[] = {
        {"", "Can not create the Ostrane directory to extract installer files."},
        {temp.path() + "\\missing\\deeper", "Can not create the Ostrane directory to extract installer files."},
        {temp.path(), "Can not create the Quor directory to extract installer files."},
    };
    for (const auto& c : cases) {
        LogTail log;
        // Preset so that a failed call which wrote to its output would be noticed.
        std::string package = "unchanged";
        HeldFolders folders;
        EXPECT_FALSE(PrepareAutoUpdateCache(c.root, folders, package)) << c.root;
        EXPECT_FALSE(folders.isHeld()) << c.root;
        EXPECT_EQ(package, "unchanged");
        EXPECT_THAT(log.text(), HasSubstr(c.message)) << c.root;
    }
    std::string package;
    TempFolder fresh;
    HeldFolders folders;
    ASSERT_TRUE(PrepareAutoUpdateCache(fresh.path(), folders, package));
    EXPECT_EQ(package, fresh.path() + "\\Ostrane\\Quor\\AU\\au.msi");
    // A second holder while the first is still alive: holds on the same folders must not shut each
    // other out.
    HeldFolders again;
    ASSERT_TRUE(PrepareAutoUpdateCache(fresh.path(), again, package)) << "existing and held folders are fine";
}

TEST_F(AutoUpdateInstall, TheSchedulerRunValueIsCreatedWhenMissingAndOtherwiseKept) {
    const char* const runKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    // SetUp has deleted the value, so this call takes the creating path.
    EnsureUpdateSchedulerRunEntry();
    const std::string expected = AutoUpdateProgramPath("qusched.exe");
    EXPECT_EQ(RegKey::open(RegKey::hklm32(), runKey).queryString("KivQuorUpdateSched"), expected);
    EXPECT_THAT(expected, HasSubstr("Common Files\\Quor\\Quor Update\\qusched.exe"));
    EXPECT_EQ(expected.front(), 'C') << "a plain path, not quoted";

    RegKey::open(RegKey::hklm32(), runKey, RegKey::kWrite).setString("KivQuorUpdateSched", "anything at all");
    // Finds a value and returns before any write, although the text is not the scheduler's path.
    EnsureUpdateSchedulerRunEntry();
    EXPECT_EQ(RegKey::open(RegKey::hklm32(), runKey).queryString("KivQuorUpdateSched"), "anything at all");
    EXPECT_FALSE(RegKey::open(RegKey::hklm64(), runKey).queryStringOr("KivQuorUpdateSched", "").size())
        << "the 32-bit view only";
}

}  // namespace
