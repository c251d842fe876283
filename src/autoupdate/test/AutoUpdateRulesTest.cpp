/*
 * Checks the version rules and the command line builders on plain strings, with no registry,
 * msiexec or installed component involved. Expected lines are spelled out in full, so a changed
 * option, product code or space shows up. The bundled version and the build text come from
 * ThisBuild, so the literals here have to follow it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "autoupdate/AutoUpdateRules.h"

namespace {

const char* const kMsiexec = "C:\\windows\\system32\\msiexec.exe";
const char* const kPackage = "C:\\Users\\u\\AppData\\LocalLow\\Ostrane\\Quor\\AU\\au.msi";

TEST(AutoUpdateRules, InstallCommandLinesKeepEachPropertyApart) {
    // All four flag pairs are listed; the last two expect the same text because an OEM update
    // ignores enabled.
    const struct {
        bool oemUpdate, enabled;
        const char* properties;
    } cases[] = {
        {false, true, "ALLUSERS=1"},
        {false, false, "DISABLE=1 ALLUSERS=1"},
        {true, true, "ALLUSERS=1 OEMUPDATE=1"},
        {true, false, "ALLUSERS=1 OEMUPDATE=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autoupdate::installCommandLine(kMsiexec, kPackage, c.oemUpdate, c.enabled),
                  std::string("\"") + kMsiexec + "\" /i \"" + kPackage + "\" " + c.properties + " /qn")
            << c.oemUpdate << c.enabled;
    }
}

TEST(AutoUpdateRules, RemovalAndRegistrationCommandLines) {
    EXPECT_EQ(autoupdate::removeCommandLine(kMsiexec),
              std::string("\"") + kMsiexec + "\" /x {5E2D91C8-0B7F-4C3A-9D66-A1E8F0B47C23} /qn");
    EXPECT_EQ(autoupdate::registrationCommandLine("C:\\Program Files (x86)\\Common Files\\Quor\\Quor Update\\qaureg.exe"),
              "\"C:\\Program Files (x86)\\Common Files\\Quor\\Quor Update\\qaureg.exe\" -r qrt 1.8.0_51-b16");
}

TEST(AutoUpdateRules, VersionsCompareByTheirFourNumbers) {
    const struct {
        const char* installed;
        bool olderThanBundled, olderThanNewLayout;
    } cases[] = {
        {"2.8.51.15", true, false}, {"2.8.51.16", false, false}, {"2.8.51.17", false, false},
        {"2.8.9.99", true, false},  {"2.10.0.0", false, false},  {"2.8.0.0", true, false},
        {"2.7.0.0", true, true},    {"2.7.99.99", true, true},   {"1.9.0.0", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(autoupdate::isOlderThanBundled(c.installed), c.olderThanBundled) << c.installed;
        EXPECT_EQ(autoupdate::isOlderThanNewLayout(c.installed), c.olderThanNewLayout) << c.installed;
    }
    // Empty, too few numbers, trailing text and no number at all: each must throw instead of
    // comparing as some version.
    for (const char* bad : {"", "2.8", "2.8.51.16 beta", "XX"}) {
        EXPECT_THROW(autoupdate::isOlderThanBundled(bad), std::runtime_error) << bad;
    }
}

}  // namespace
