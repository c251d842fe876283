// Runs in a throw-away prefix: the point is the runtimes of both registry views, so they are
// written into the machine's own keys.
#include <gtest/gtest.h>

#include "registry/RegKey.h"
#include "runtimes/QuorEnvironment.h"

namespace {

TEST(QuorEnvironmentMachine, ReadsTheProductKeysOfBothViews) {
    EXPECT_TRUE(QuorEnvironment::installedQrt(32).empty());
    EXPECT_TRUE(QuorEnvironment::installedQrt(64).empty());

    RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.7.0_45", RegKey::kWrite)
        .setString("QuorHome", "C:\\Program Files (x86)\\Quor\\qrt1.7.0_45");
    RegKey::open(RegKey::hklm64(), "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\1.8.0_51", RegKey::kWrite)
        .setString("QuorHome", "C:\\Program Files\\Quor\\qrt1.8.0_51");

    const auto x86 = QuorEnvironment::installedQrt(32);
    ASSERT_EQ(x86.size(), 1u);
    EXPECT_EQ(x86[0].id.version, QuorVersionDetails("1.7.0_45"));
    EXPECT_EQ(x86[0].id.arch, 32);
    const auto x64 = QuorEnvironment::installedQrt(64);
    ASSERT_EQ(x64.size(), 1u);
    EXPECT_EQ(x64[0].id.arch, 64);

    const auto newest = QuorEnvironment::newest(QuorEnvironment::list(0x31));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->home, "C:\\Program Files\\Quor\\qrt1.8.0_51");
}

}  // namespace
