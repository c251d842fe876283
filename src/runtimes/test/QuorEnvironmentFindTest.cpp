/*
 * Checks findVersion() and newest() on lists built in memory, so no registry is needed. The home
 * text serves as a label that tells which entry came back.
 */
#include <gtest/gtest.h>

#include "runtimes/QuorEnvironment.h"

namespace {

InstalledQuor entry(const std::string& version, int arch, const std::string& home = "") {
    return InstalledQuor{ProductId(true, arch, QuorVersionDetails(version)), home, false};
}

TEST(ProductId, PrefixFollowsTheKind) {
    EXPECT_EQ(ProductId(true, 64, QuorVersionDetails("1.8.0_51")).prefix, "qrt");
    EXPECT_EQ(ProductId(false, 32, QuorVersionDetails("1.8.0_51")).prefix, "qdk");
}

TEST(QuorEnvironmentFind, IgnoresTheBuildAndReturnsTheFirstMatch) {
    const std::vector<InstalledQuor> installed = {entry("1.7.0_45", 32, "a"), entry("1.8.0_51-b16", 32, "first"),
                                                  entry("1.8.0_51", 64, "second")};
    const auto found = QuorEnvironment::findVersion(installed, "1.8.0_51");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->home, "first");
    // The build is cut from both sides, so a search for b03 still finds the entry with b16.
    const auto byFullText = QuorEnvironment::findVersion(installed, "1.8.0_51-b03");
    ASSERT_TRUE(byFullText);
    EXPECT_EQ(byFullText->home, "first");
}

TEST(QuorEnvironmentFind, NothingForAnotherUpdateOrAnEmptyList) {
    const std::vector<InstalledQuor> installed = {entry("1.8.0_51", 32)};
    // Components are compared as numbers, not as text: 1.8.0_5 is no match for 1.8.0_51 although
    // it is its beginning.
    EXPECT_FALSE(QuorEnvironment::findVersion(installed, "1.8.0_5"));
    EXPECT_FALSE(QuorEnvironment::findVersion(installed, "1.8.0"));
    EXPECT_FALSE(QuorEnvironment::findVersion({}, "1.8.0_51"));
}

TEST(QuorEnvironmentFind, AnUnreadableVersionTextThrows) {
    // The wanted text is parsed before the loop, so the throw does not depend on the entries.
    EXPECT_THROW(QuorEnvironment::findVersion({entry("1.8.0_51", 32)}, "not a version"), std::runtime_error);
}

TEST(QuorEnvironmentNewest, GreatestVersionWithTheBuildCounted) {
    // If the build were ignored, the two 1.8.0_51 entries would tie and the 32-bit b03 one would
    // win.
    const std::vector<InstalledQuor> installed = {entry("1.7.0_80", 64), entry("1.8.0_51-b16", 64, "b16"),
                                                  entry("1.8.0_51-b03", 32), entry("1.6.0_45", 64)};
    const auto newest = QuorEnvironment::newest(installed);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->home, "b16");
}

TEST(QuorEnvironmentNewest, EqualVersionsPreferTheSmallerArch) {
    // The 64-bit entry stands first, so returning the first entry would not pass.
    const auto newest = QuorEnvironment::newest({entry("1.8.0_51", 64, "x64"), entry("1.8.0_51", 32, "x86")});
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->home, "x86");
    EXPECT_FALSE(QuorEnvironment::newest({}));
}

}  // namespace
