/*
 * Checks when two runtime entries count as the same, which texts they give, and how a list of
 * installed runtimes becomes entries, using values built in memory.
 */
#include <gtest/gtest.h>

#include "scrub/RuntimeInventory.h"

namespace {

// The home text and the last flag are fixed fillers; no test here looks at them.
InstalledQuor installed(const std::string& version, int arch) {
    return InstalledQuor{ProductId(true, arch, QuorVersionDetails(version)), "home", false};
}

TEST(RuntimeEntry, SameRuntimeNeedsEqualArchAndAllFiveComponents) {
    const RuntimeEntry own(QuorVersionDetails("1.8.0_51-b16"), 64);
    EXPECT_TRUE(own.isSameRuntime(RuntimeEntry(QuorVersionDetails("1.8.0_51-b16"), 64)));
    EXPECT_FALSE(own.isSameRuntime(RuntimeEntry(QuorVersionDetails("1.8.0_51-b16"), 32)));
    EXPECT_FALSE(own.isSameRuntime(RuntimeEntry(QuorVersionDetails("1.8.0_51"), 64)));  // build 0
    EXPECT_FALSE(RuntimeEntry(QuorVersionDetails("1.7.0_45"), 32)
                     .isSameRuntime(RuntimeEntry(QuorVersionDetails("1.7.0_45"), 64)));
}

TEST(RuntimeEntry, TextsLeaveTheBuildOut) {
    const RuntimeEntry entry(QuorVersionDetails("1.7.0_45-b18"), 64);
    EXPECT_EQ(entry.versionText(), "1.7.0_45");
    // The 7 comes from the second version component and 45 from the update; build 18 appears in
    // neither text.
    EXPECT_EQ(entry.displayText(), "Quor 7 Update 45 (64-bit)");
    EXPECT_EQ(entry.flags, RuntimeEntry::kListed);
}

TEST(RuntimeInventory, EntriesKeepListedOrderVersionAndArch) {
    const auto entries = RuntimeInventory::fromInstalled(
        {installed("1.7.0_45", 32), installed("1.8.0_51-b16", 64), installed("1.7.0_45", 64)});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].version, QuorVersionDetails("1.7.0_45"));
    EXPECT_EQ(entries[0].arch, 32);
    // The build must survive the conversion, because an entry with build 0 would not match an own
    // runtime of 1.8.0_51-b16.
    EXPECT_EQ(entries[1].version.build(), 16);
    EXPECT_EQ(entries[1].arch, 64);
    EXPECT_FALSE(entries[0].isSameRuntime(entries[2]));
    for (const RuntimeEntry& entry : entries) EXPECT_EQ(entry.flags, 1u);
}

}  // namespace
