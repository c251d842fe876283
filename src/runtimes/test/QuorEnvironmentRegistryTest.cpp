/*
 * Runs QuorEnvironment::list() against real registry keys that the tests write below the fixture's
 * path in both HKLM views. source() points the listing at that path, and the add helpers create
 * the version keys and the values that the reader looks up. The home strings act as labels, so
 * comparing them shows which entries were found and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "registry/test/RegistryFixture.h"
#include "runtimes/QuorEnvironment.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

// Installed products written below the test's own key instead of the product's key.
class QuorEnvironmentRegistry : public RegistryFixture {
protected:
    // The test decides whether a 64-bit view exists, so the result does not hang on
    // IsNativeAmd64().
    QuorEnvironment::Source source(bool has64BitView = true) const { return {path(), has64BitView}; }

    // The key is returned so that the caller can put an MSI subkey below it with addMsi().
    RegKey addVersion(const RegKey& root, const char* product, const std::string& name, const std::string& home) {
        RegKey key = RegKey::open(root, path() + "\\" + product + "\\" + name, RegKey::kWrite);
        key.setString("QuorHome", home);
        return key;
    }
    RegKey addRuntime(const RegKey& root, const std::string& name, const std::string& home) {
        return addVersion(root, "Quor Runtime Environment", name, home);
    }
    void addMsi(const RegKey& versionKey, const std::string& fullVersion, const std::string& mode) {
        const RegKey msi = RegKey::open(versionKey, "MSI", RegKey::kWrite);
        // An empty argument leaves the value out, which makes the reader use its default; the MSI
        // key itself is opened for writing either way.
        if (!fullVersion.empty()) msi.setString("FullVersion", fullVersion);
        if (!mode.empty()) msi.setString("MODE", mode);
    }
};

std::vector<std::string> homes(const std::vector<InstalledQuor>& list) {
    std::vector<std::string> result;
    for (const InstalledQuor& entry : list) result.push_back(entry.home);
    return result;
}

TEST_F(QuorEnvironmentRegistry, ListsGroupsInViewThenKindOrder) {
    // The 64-bit keys are written first, so the expected order cannot come from the order of
    // creation.
    addRuntime(RegKey::hklm64(), "1.8.0_51", "rt64");
    addVersion(RegKey::hklm64(), "Quor Development Kit", "1.8.0_51", "dk64");
    addRuntime(RegKey::hklm32(), "1.7.0_45", "rt32");
    addVersion(RegKey::hklm32(), "Quor Development Kit", "1.7.0_45", "dk32");

    using E = QuorEnvironment;
    // 0x33 selects both kinds (0x01 and 0x02) in both views (0x10 and 0x20). 0x31 drops the kits,
    // 0x12 leaves the 32-bit kits and 0x21 the 64-bit runtimes.
    EXPECT_THAT(homes(E::list(0x33, source())), ::testing::ElementsAre("rt32", "dk32", "rt64", "dk64"));
    EXPECT_THAT(homes(E::list(0x31, source())), ::testing::ElementsAre("rt32", "rt64"));
    EXPECT_THAT(homes(E::list(0x12, source())), ::testing::ElementsAre("dk32"));
    EXPECT_THAT(homes(E::list(0x21, source())), ::testing::ElementsAre("rt64"));
    // Both views but no kind: neither detectQuor() call is made.
    EXPECT_TRUE(E::list(0x30, source()).empty());
}

TEST_F(QuorEnvironmentRegistry, EntriesCarryKindArchVersionAndStaticFlag) {
    addRuntime(RegKey::hklm64(), "1.8.0_51", "C:\\rt");
    addVersion(RegKey::hklm32(), "Quor Development Kit", "1.7.0_45", "C:\\dk");
    const auto list = QuorEnvironment::list(0x33, source());
    ASSERT_EQ(list.size(), 2u);
    // The kit comes first although it was written second, because its view is read first.
    EXPECT_FALSE(list[0].id.isRuntime);
    EXPECT_EQ(list[0].id.prefix, "qdk");
    EXPECT_EQ(list[0].id.arch, 32);
    EXPECT_TRUE(list[0].isStatic);  // a development kit is always static
    EXPECT_EQ(list[0].id.version, QuorVersionDetails("1.7.0_45"));
    EXPECT_TRUE(list[1].id.isRuntime);
    EXPECT_EQ(list[1].id.prefix, "qrt");
    EXPECT_EQ(list[1].id.arch, 64);
    EXPECT_FALSE(list[1].isStatic);
    EXPECT_EQ(list[1].home, "C:\\rt");
}

TEST_F(QuorEnvironmentRegistry, FullVersionReplacesTheKeyNameAndModeSMarksStatic) {
    addMsi(addRuntime(RegKey::hklm32(), "1.8.0_51", "full"), "1.8.0_51-b16", "");
    addMsi(addRuntime(RegKey::hklm32(), "1.7.0_45", "lower-s"), "", "s");
    addMsi(addRuntime(RegKey::hklm32(), "1.7.0_40", "other-mode"), "", "D");
    addMsi(addRuntime(RegKey::hklm32(), "1.6.0_45", "empty-msi"), "", "");
    const auto list = QuorEnvironment::list(0x11, source());
    ASSERT_EQ(list.size(), 4u);
    // Entries are told apart by home, so the test does not depend on the order in which the
    // registry enumerates the keys.
    for (const InstalledQuor& entry : list) {
        if (entry.home == "full") {
            EXPECT_EQ(entry.id.version.build(), 16);
            EXPECT_EQ(entry.id.version.text(), "1.8.0_51-b16");
        }
        // MODE is compared without regard to case, so "s" counts as "S"; "D" or a missing MODE
        // leaves a runtime not static.
        EXPECT_EQ(entry.isStatic, entry.home == "lower-s") << entry.home;
        if (entry.home == "empty-msi") {
            // With no FullVersion below MSI, the version comes from the key's name.
            EXPECT_EQ(entry.id.version, QuorVersionDetails("1.6.0_45"));
        }
    }
}

TEST_F(QuorEnvironmentRegistry, ShortNamesAreSkippedAndBrokenKeysLeftOutWithALogLine) {
    addRuntime(RegKey::hklm32(), "1.8", "short");
    addRuntime(RegKey::hklm32(), "garbage", "unparsable");
    // Without QuorHome the query in readVersionKey() throws, which gives the second of the
    // expected log texts.
    RegKey::open(RegKey::hklm32(), path() + "\\Quor Runtime Environment\\1.7.0_45", RegKey::kWrite);  // no home
    addRuntime(RegKey::hklm32(), "1.8.0_51", "good");
    LogTail log;
    const auto list = QuorEnvironment::list(0x11, source());
    EXPECT_THAT(homes(list), ::testing::ElementsAre("good"));
    const std::string text = log.text();
    // This is how MSVC spells a function in an unnamed namespace. The check is tied to that
    // spelling and to the name of the function that catches, so renaming detectQuor() breaks it.
    EXPECT_THAT(text, HasSubstr("`anonymous-namespace'::detectQuor"));
    EXPECT_THAT(text, HasSubstr("QuorHome (query string value) error"));
    EXPECT_THAT(text, HasSubstr("Failed to parse [garbage]"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("[1.8]")));
}

TEST_F(QuorEnvironmentRegistry, MissingProductKeyGivesAnEmptyList) {
    // Nothing was written, so each group ends at the exists() test before any key is opened.
    EXPECT_TRUE(QuorEnvironment::list(0x33, source()).empty());
}

TEST_F(QuorEnvironmentRegistry, WithoutA64BitViewThe64BitGroupsAreNotRead) {
    addRuntime(RegKey::hklm64(), "1.8.0_51", "rt64");
    // Flags and keys are the same in both calls; has64BitView alone makes the difference.
    EXPECT_TRUE(QuorEnvironment::list(0x21, source(false)).empty());
    EXPECT_EQ(QuorEnvironment::list(0x21, source(true)).size(), 1u);
}

TEST_F(QuorEnvironmentRegistry, SameVersionTwiceFindReturnsTheFirstInEnumerationOrder) {
    // The two key names differ only in the build, so both match the search below. The expected
    // home is taken from the front of the list, not written out, because either key may be
    // enumerated first.
    addMsi(addRuntime(RegKey::hklm32(), "1.8.0_51", "by-name"), "", "");
    addMsi(addRuntime(RegKey::hklm32(), "1.8.0_51-b16", "by-full-name"), "", "");
    const auto list = QuorEnvironment::list(0x11, source());
    ASSERT_EQ(list.size(), 2u);
    const auto found = QuorEnvironment::findVersion(list, "1.8.0_51");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->home, list.front().home);
}

TEST(QuorEnvironmentArgs, InstalledQrtRejectsOtherArchitectures) {
    try {
        // The arch is refused before a listing starts, so this test needs no registry fixture.
        QuorEnvironment::installedQrt(48);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("unexpected arch: 48"));
    }
}

}  // namespace
