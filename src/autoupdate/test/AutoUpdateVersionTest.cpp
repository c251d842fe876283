/*
 * Writes AUVersion values straight into the registry and checks what the two version functions
 * make of them, with no package installed. TearDown clears the 32-bit view after each test.
 * Whatever a test puts in the 64-bit view it has to remove itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AutoUpdateTestSupport.h"
#include "autoupdate/AutoUpdateVersion.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

class AutoUpdateVersion : public ::testing::Test {
protected:
    void TearDown() override { autest::deleteTree(HKEY_LOCAL_MACHINE, L"QuorSoft"); }
    static void setVersion(const std::string& text) {
        RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update", RegKey::kWrite).setString("AUVersion", text);
    }
};

TEST_F(AutoUpdateVersion, NoComponentMeansNoVersionAndNotOlder) {
    // Preset to show that a failed read leaves the output alone.
    std::string version = "unchanged";
    EXPECT_FALSE(ReadAUVersion(version));
    EXPECT_EQ(version, "unchanged");
    LogTail log;
    EXPECT_FALSE(IsAUOlderThanQdk8());
    EXPECT_THAT(log.text(), HasSubstr("Failed to determine AU version. Most probably there is no AU installed"));
}

TEST_F(AutoUpdateVersion, IsReadFromThe32BitViewUpTo127Bytes) {
    RegKey::open(RegKey::hklm64(), "SOFTWARE\\QuorSoft\\Auto Update", RegKey::kWrite).setString("AUVersion", "9.9.9.9");
    std::string version;
    EXPECT_FALSE(ReadAUVersion(version)) << "the 64-bit view is not the component's";

    // Seven characters plus 120 digits make exactly 127 bytes, the longest text taken; the extra
    // digit further down makes 128. ReadAUVersion does not parse the text, so the huge last number
    // does not matter.
    const std::string longest = "2.8.51." + std::string(120, '1');
    setVersion(longest);
    ASSERT_TRUE(ReadAUVersion(version));
    EXPECT_EQ(version, longest);
    setVersion(longest + "1");
    version = "unchanged";
    EXPECT_FALSE(ReadAUVersion(version)) << "too long to be taken, and not cut short";
    EXPECT_EQ(version, "unchanged");
    RegKey::open(RegKey::hklm32(), "SOFTWARE\\QuorSoft\\Auto Update", RegKey::kWrite).setDword("AUVersion", 2);
    EXPECT_FALSE(ReadAUVersion(version)) << "not text";
    // autest::deleteTree opens only the 32-bit view, so the value written to the 64-bit one is
    // removed here.
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &software) == ERROR_SUCCESS) {
        RegDeleteTreeW(software, L"QuorSoft");
        RegCloseKey(software);
    }
}

TEST_F(AutoUpdateVersion, OlderThanTheNewLayoutBelow2800) {
    const struct {
        const char* version;
        bool older;
    } cases[] = {{"2.7.0.0", true}, {"2.7.99.99", true}, {"2.8.0.0", false}, {"2.8.51.15", false}};
    for (const auto& c : cases) {
        setVersion(c.version);
        EXPECT_EQ(IsAUOlderThanQdk8(), c.older) << c.version;
    }
}

}  // namespace
