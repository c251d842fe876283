// Runs in a throw-away prefix: installs older stand-in runtimes and removes them through msiexec.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "scrub/QCleaner.h"
#include "scrub/QuorScrub.h"
#include "system/Executor.h"
#include "system/MsiexecPath.h"
#include "system/SysInfo.h"
#include "system/test/LogTail.h"
#include "system/test/Standins.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using qscrub::QCleaner;
using qscrub::QuorScrub;

const char* const kRuntimesKey = "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\";
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char* const kInstallerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";

std::string msiexec() {
    std::string path;
    EXPECT_TRUE(GetMsiexecPath(path));
    return path;
}

// One of the build's older stand-in runtimes, installed for the test and removed afterwards
// (by its real product code) when the code under test left it behind.
class InstalledStandin {
public:
    InstalledStandin(const std::string& name, std::string version, bool is64, std::string productCode)
        : version_(std::move(version)), is64_(is64), productCode_(std::move(productCode)) {
        const std::string package = "Z:" + tstrings::replaceAll(QRT_PACKAGE_DIR, "/", "\\") + "\\runtime-" + name + ".msi";
        EXPECT_EQ(Executor::ExecProcessWaitForFinish(msiexec(), "/i \"" + package + "\" /qn", true), 0u) << name;
        EXPECT_TRUE(isRegistered()) << name;
    }
    ~InstalledStandin() {
        if (isRegistered()) Executor::ExecProcessWaitForFinish(msiexec(), "/x " + productCode_ + " /qn", true);
    }
    InstalledStandin(const InstalledStandin&) = delete;
    InstalledStandin& operator=(const InstalledStandin&) = delete;

    bool isRegistered() const { return QCleaner::isRegistered(version_, is64_); }

private:
    std::string version_;
    bool is64_;
    std::string productCode_;
};

size_t attemptsIn(const std::string& log) {
    size_t count = 0;
    for (size_t at = log.find("REBOOT=Suppress /x "); at != std::string::npos; at = log.find("REBOOT=Suppress /x ", at + 1))
        ++count;
    return count;
}

// A key under the runtimes' registry key, as a runtime that is no longer really installed leaves it.
void registerOnly(const std::string& version, bool is64) {
    RegKey::open(is64 ? RegKey::hklm64() : RegKey::hklm32(), kRuntimesKey + version, RegKey::kWrite)
        .setString("QuorHome", "C:\\Quor\\" + version);
}

void removeRuntimeKeys() {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        HKEY software = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | view, &software) != ERROR_SUCCESS)
            continue;
        RegDeleteTreeW(software, L"QuorSoft");
        RegCloseKey(software);
    }
}

void deleteUninstallKey(const RegKey& view, const std::string& productCode) {
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, tstrings::toUtf16(kUninstallKey + productCode).c_str(), view.view(), 0);
}

class Uninstall : public ::testing::Test {
protected:
    // A failed test shows what the removal logged, the failed starts' causes with it.
    void TearDown() override {
        if (HasFailure()) std::cerr << "What the test logged:\n" << testLog_.text();
        removeRuntimeKeys();
    }

private:
    LogTail testLog_;
};

TEST_F(Uninstall, ReleasesBefore1_6_0_10GetOneAttemptWithTheUsualCode) {
    {
        InstalledStandin runtime("1.5.0_22-x64", "1.5.0_22", true, QCleaner::getProductGUID("1.5.0_22", 64, false));
        LogTail log;
        int32_t exitCode = -5;
        EXPECT_TRUE(QuorScrub::uninstallQRTVersion("1.5.0_22", true, &exitCode));
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(runtime.isRegistered());
        EXPECT_EQ(attemptsIn(log.text()), 1u);
        EXPECT_THAT(log.text(), HasSubstr("1.5.0_22 64bit successfully uninstalled"));
    }
    // Registered but not installed: the one attempt fails, and no family form is tried.
    registerOnly("1.5.0_22", true);
    LogTail log;
    int32_t exitCode = 0;
    EXPECT_FALSE(QuorScrub::uninstallQRTVersion("1.5.0_22", true, &exitCode));
    EXPECT_EQ(exitCode, 1605);
    EXPECT_EQ(attemptsIn(log.text()), 1u);
    EXPECT_THAT(log.text(), HasSubstr("Failed to uninstall 1.5.0_22 64bit failed with "));
}

TEST_F(Uninstall, FamilyFormFallbackStopsAtTheFirstSuccess) {
    // 1.7.0_45 registered under the family-form code of update 40: the usual code and the family
    // codes of updates 45 to 41 fail, 40 removes it, and nothing below 40 is tried.
    InstalledStandin runtime("1.7.0_45-x64-family", "1.7.0_45", true, QCleaner::getProductGUID("1.7.0_40", 64, true));
    // The 32-bit runtime of the same version is not touched.
    InstalledStandin other("1.7.0_45-x86", "1.7.0_45", false, QCleaner::getProductGUID("1.7.0_45", 32, false));
    LogTail log;
    int32_t exitCode = -5;
    EXPECT_TRUE(QuorScrub::uninstallQRTVersion("1.7.0_45", true, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(runtime.isRegistered());
    EXPECT_TRUE(other.isRegistered());
    EXPECT_EQ(attemptsIn(log.text()), 7u);
    EXPECT_THAT(log.text(), HasSubstr(QCleaner::getProductGUID("1.7.0_40", 64, true)));
    EXPECT_THAT(log.text(), Not(HasSubstr(QCleaner::getProductGUID("1.7.0_39", 64, true))));

    EXPECT_TRUE(QuorScrub::uninstallQRTVersion("1.7.0_45", false, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(other.isRegistered());
}

TEST_F(Uninstall, EveryFamilyCodeIsTriedWhenNoneFits) {
    registerOnly("1.7.0_03", false);
    LogTail log;
    int32_t exitCode = 0;
    EXPECT_FALSE(QuorScrub::uninstallQRTVersion("1.7.0_03", false, &exitCode));
    EXPECT_EQ(exitCode, 1605);
    EXPECT_EQ(attemptsIn(log.text()), 5u);  // usual, then updates 3, 2, 1, 0
}

TEST_F(Uninstall, RestartRequiredCountsAsRemoved) {
    InstalledStandin runtime("1.7.0_65-x64-reboot", "1.7.0_65", true, QCleaner::getProductGUID("1.7.0_65", 64, false));
    int32_t exitCode = 0;
    EXPECT_TRUE(QuorScrub::uninstallQRTVersion("1.7.0_65", true, &exitCode));
    EXPECT_EQ(exitCode, 3010);
    EXPECT_FALSE(runtime.isRegistered());
}

TEST_F(Uninstall, AbsentKeyRunsNothing) {
    InstalledStandin runtime("1.6.0_45-x86", "1.6.0_45", false, QCleaner::getProductGUID("1.6.0_45", 32, false));
    LogTail log;
    int32_t exitCode = 0;
    EXPECT_FALSE(QuorScrub::uninstallQRTVersion("1.6.0_45", true, &exitCode));  // only the 32-bit one exists
    EXPECT_FALSE(QuorScrub::uninstallQRTVersion("1.6.0_46", false, nullptr));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(attemptsIn(log.text()), 0u);
    EXPECT_TRUE(runtime.isRegistered());
    // Below 1.4.2 the key decides first; once it exists, building the code throws.
    EXPECT_FALSE(QuorScrub::uninstallQRTVersion("1.4.1_07", false, &exitCode));
    registerOnly("1.4.1_07", false);
    EXPECT_THROW(QuorScrub::uninstallQRTVersion("1.4.1_07", false, &exitCode), std::runtime_error);
}

// The tool named by the installer-location value, as the system's own would be: a stand-in
// whose n-th call answers the n-th of `exitCodes` (the calls after the last, the last). Puts the
// value back when it goes.
class StandinMsiexec {
public:
    explicit StandinMsiexec(const std::vector<int>& exitCodes)
        : tool("qaureg", "", "msiexec"),
          installer(RegKey::open(RegKey::hklm64(), kInstallerKey, RegKey::kWrite)),
          location(installer.queryString("InstallerLocation")) {
        tool.setExitCodes(exitCodes);
        installer.setString("InstallerLocation", tool.folder());
    }
    ~StandinMsiexec() { installer.setString("InstallerLocation", location); }
    StandinMsiexec(const StandinMsiexec&) = delete;
    StandinMsiexec& operator=(const StandinMsiexec&) = delete;

private:
    StandinCopy tool;
    RegKey installer;
    std::string location;
};

// The entry in the list of installed programs goes only with the program: after a removal
// (0, 3010) or when the engine does not know the product (1605, an orphan entry); a failed or
// refused removal keeps it. The first real answer is what gets recorded (a failure of the usual
// code, not the "unknown product" of the family codes after it), and another install holding the
// engine (1618) ends the tries at once. Only the runtime's own view is touched: a key
// of the same name in the other view belongs to nothing this removal did and stays.
TEST_F(Uninstall, TheEntryGoesOnlyWithTheProductAndTheRecordNamesTheCause) {
    const struct {
        const char* version;
        bool is64;
        const char* package;  // installed for real, or only registered
        std::vector<int> standinAnswers;  // by call, the last repeating; none: the system's own tool
        bool removed;
        int32_t exitCode;
        bool entryKept;
        size_t attempts;
    } rows[] = {
        {"1.6.0_45", false, "1.6.0_45-x86", {}, true, 0, false, 1},
        {"1.7.0_65", true, "1.7.0_65-x64-reboot", {}, true, 3010, false, 1},
        {"1.6.0_07", false, nullptr, {}, false, 1605, false, 1},
        {"1.6.0_07", true, nullptr, {}, false, 1605, false, 1},
        {"1.7.0_03", true, nullptr, {1603}, false, 1603, true, 5},  // usual, then updates 3 to 0
        {"1.7.0_03", true, nullptr, {1603, 1605}, false, 1603, true, 5},
        {"1.7.0_03", false, nullptr, {1618}, false, 1618, true, 1},
    };
    for (const auto& row : rows) {
        std::string what = std::string(row.version) + (row.is64 ? " 64-bit, " : " 32-bit, ") + std::to_string(row.exitCode);
        const char* separator = ", the tool answers ";
        for (const int answer : row.standinAnswers) {
            what += separator + std::to_string(answer);
            separator = " then ";
        }
        SCOPED_TRACE(what);
        const RegKey& own = row.is64 ? RegKey::hklm64() : RegKey::hklm32();
        const RegKey& other = row.is64 ? RegKey::hklm32() : RegKey::hklm64();
        const std::string code = QCleaner::getProductGUID(row.version, row.is64 ? 64 : 32, false);
        std::unique_ptr<InstalledStandin> installed;
        if (row.package)
            installed.reset(new InstalledStandin(row.package, row.version, row.is64, code));
        else
            registerOnly(row.version, row.is64);
        RegKey::open(own, kUninstallKey + code, RegKey::kWrite).setString("DisplayName", "the runtime's entry");
        RegKey::open(other, kUninstallKey + code, RegKey::kWrite).setString("DisplayName", "someone else's");
        std::unique_ptr<StandinMsiexec> tool;
        if (!row.standinAnswers.empty()) tool.reset(new StandinMsiexec(row.standinAnswers));

        LogTail log;
        int32_t exitCode = -5;
        EXPECT_EQ(QuorScrub::uninstallQRTVersion(row.version, row.is64, &exitCode), row.removed);
        tool.reset();
        EXPECT_EQ(exitCode, row.exitCode);
        EXPECT_EQ(RegKey::exists(own, kUninstallKey + code), row.entryKept);
        EXPECT_TRUE(RegKey::exists(other, kUninstallKey + code));
        EXPECT_EQ(attemptsIn(log.text()), row.attempts);
        deleteUninstallKey(own, code);
        deleteUninstallKey(other, code);
        installed.reset();
        removeRuntimeKeys();
    }
}

// The tool runs from the system's installer folder only, never from the search path, which
// begins with the program's own folder.
TEST_F(Uninstall, APlantedMsiexecBesideTheProgramIsNeverRun) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path folder = std::filesystem::path(self).parent_path();
    const std::filesystem::path planted = folder / L"MsiExec.exe";
    const std::filesystem::path calls = folder / L"MsiExec.calls";
    ASSERT_TRUE(CopyFileW(tstrings::toUtf16(StandinCopy::buildFolder() + "\\qaureg.exe").c_str(), planted.c_str(), FALSE));
    InstalledStandin runtime("1.6.0_45-x64", "1.6.0_45", true, QCleaner::getProductGUID("1.6.0_45", 64, false));
    int32_t exitCode = -5;
    EXPECT_TRUE(QuorScrub::uninstallQRTVersion("1.6.0_45", true, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(calls));
    std::error_code ignored;
    std::filesystem::remove(planted, ignored);
    std::filesystem::remove(calls, ignored);
}

// A tool that cannot be started fails that removal (-1) once, records it in "QuorScrub.log",
// and the program goes on. The runtime is still installed, so it keeps its entry in the list of
// installed programs.
TEST_F(Uninstall, ToolThatCannotStartFailsTheRemovalAndTheProgramGoesOn) {
    const RegKey installer = RegKey::open(RegKey::hklm64(), kInstallerKey, RegKey::kWrite);
    const std::string location = installer.queryString("InstallerLocation");
    installer.setString("InstallerLocation", "C:\\no such folder");
    const std::filesystem::path scrubLog = tstrings::toUtf16(SysInfo::getTempDir() + "\\QuorScrub.log");
    std::error_code ignored;
    std::filesystem::remove(scrubLog, ignored);
    registerOnly("1.7.0_45", true);
    const std::string code = QCleaner::getProductGUID("1.7.0_45", 64, false);
    RegKey::open(RegKey::hklm64(), kUninstallKey + code, RegKey::kWrite).setString("DisplayName", "Quor 7 Update 45");

    LogTail log;
    int32_t exitCode = 0;
    const bool removed = QuorScrub::uninstallQRTVersion("1.7.0_45", true, &exitCode);
    installer.setString("InstallerLocation", location);

    EXPECT_FALSE(removed);
    EXPECT_EQ(exitCode, QuorScrub::kCannotStart);
    EXPECT_EQ(attemptsIn(log.text()), 1u);  // no family codes after a tool that does not start
    std::ifstream in(scrubLog, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Cannot execute msiexec.exe");
    EXPECT_THAT(log.text(), HasSubstr("Failed to uninstall 1.7.0_45 64bit failed with "));
    EXPECT_TRUE(RegKey::exists(RegKey::hklm64(), kUninstallKey + code));
    deleteUninstallKey(RegKey::hklm64(), code);
    std::filesystem::remove(scrubLog, ignored);
}

}  // namespace
