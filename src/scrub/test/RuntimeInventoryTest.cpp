// Runs in a throw-away prefix: the point is the runtimes of both registry views, so they are
// written into the machine's own keys.
#include <gtest/gtest.h>

#include "registry/RegKey.h"
#include "scrub/QCleaner.h"
#include "scrub/RuntimeInventory.h"

namespace {

void registerRuntime(const RegKey& view, const std::string& name, const std::string& fullVersion) {
    const RegKey key =
        RegKey::open(view, "SOFTWARE\\QuorSoft\\Quor Runtime Environment\\" + name, RegKey::kWrite);
    key.setString("QuorHome", "C:\\Quor\\" + name);
    if (!fullVersion.empty()) RegKey::open(key, "MSI", RegKey::kWrite).setString("FullVersion", fullVersion);
}

TEST(RuntimeInventoryMachine, ListsBothViewsAndMatchesTheInstallersOwnEntry) {
    // The installer's own entry is the one of its own bitness, which is this test program's.
    const int ownBits = sizeof(void*) == 4 ? 32 : 64;
    registerRuntime(RegKey::hklm32(), "1.7.0_45", "");
    registerRuntime(RegKey::hklm64(), "1.7.0_45", "");
    registerRuntime(ownBits == 64 ? RegKey::hklm64() : RegKey::hklm32(), "1.8.0_51", "1.8.0_51-b16");
    registerRuntime(ownBits == 64 ? RegKey::hklm32() : RegKey::hklm64(), "1.8.0_51", "");

    const auto entries = RuntimeInventory::listInstalled();
    ASSERT_EQ(entries.size(), 4u);
    const RuntimeEntry own = RuntimeInventory::installerEntry("1.8.0_51-b16");
    EXPECT_EQ(own.arch, ownBits);
    int sameAsOwn = 0;
    for (const RuntimeEntry& entry : entries) {
        if (entry.isSameRuntime(own)) ++sameAsOwn;
        if (entry.versionText() == "1.8.0_51" && entry.arch != ownBits) {
            EXPECT_EQ(entry.version.build(), 0);
        }
    }
    EXPECT_EQ(sameAsOwn, 1);  // the one of its own bitness, registered with its full version
    EXPECT_EQ(entries[0].arch, 32);
    EXPECT_EQ(entries[3].arch, 64);

    EXPECT_TRUE(qscrub::QCleaner::isRegistered("1.7.0_45", false));
    EXPECT_TRUE(qscrub::QCleaner::isRegistered("1.8.0_51", true));
    EXPECT_FALSE(qscrub::QCleaner::isRegistered("1.6.0_45", true));
}

}  // namespace
