/*
 * Checks build number parsing and family comparison with plain strings, so it needs no installed
 * runtime.
 */
#include <gtest/gtest.h>

#include <climits>

#include "reinstall/ReinstallRules.h"

namespace {

TEST(LeadingBuildNumber, ReadsTheDigitsAtTheStart) {
    // A leading zero does not mean octal, a leading space is not skipped and so gives 0, and
    // twenty nines stop at INT_MAX.
    const struct {
        const char* text;
        int build;
    } cases[] = {{"16", 16}, {"17", 17}, {"016", 16}, {"16abc", 16}, {"", 0}, {"b16", 0}, {" 16", 0},
                 {"99999999999999999999", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(leadingBuildNumber(c.text), c.build) << c.text;
}

TEST(FamilyUpgrade, OnlyAnOlderFamilyIsUpgraded) {
    EXPECT_TRUE(isFamilyUpgrade("1.8.0_51", "1.7.0_80-b15"));
    EXPECT_TRUE(isFamilyUpgrade("1.8.0_51", "1.6.0_45"));
    // Within family 1.8 the update number does not matter, whether lower (20) or higher (60).
    EXPECT_FALSE(isFamilyUpgrade("1.8.0_51", "1.8.0_20-b26"));
    EXPECT_FALSE(isFamilyUpgrade("1.8.0_51", "1.8.0_60"));
    EXPECT_FALSE(isFamilyUpgrade("1.8.0_51", "1.9.0_1"));
}

}  // namespace
