// Runs in a throw-away prefix: the point is which registry view holds which runtime, so the
// runtimes are written into the machine's own keys.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "metrics/LatestQrtKey.h"
#include "registry/RegKey.h"

namespace {

// Deletes "SOFTWARE\QuorSoft" with everything below it in both registry views.
void removeProductKeys() {
    for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        RegKey software;
        if (RegKey::tryOpen(RegKey::hklm(), "SOFTWARE", KEY_ALL_ACCESS | view, software) == ERROR_SUCCESS)
            RegDeleteTreeW(software.handle(), L"QuorSoft");
    }
}

class LatestKey : public ::testing::Test {
protected:
    void TearDown() override { removeProductKeys(); }
};

TEST_F(LatestKey, TheLatestKeyIsTheNewestOtherRuntimeOfTheInstallersView) {
    const auto install = [](const RegKey& root, const char* version, const char* full) {
        const RegKey versionKey = RegKey::open(
            root, std::string("SOFTWARE\\QuorSoft\\Quor Runtime Environment\\") + version, RegKey::kWrite);
        versionKey.setString("QuorHome", "C:\\q");
        RegKey::open(versionKey, "MSI", RegKey::kWrite).setString("FullVersion", full);
    };
    for (const int arch : {32, 64}) {
        SCOPED_TRACE(arch);
        const RegKey& own = arch == 64 ? RegKey::hklm64() : RegKey::hklm32();
        const RegKey& other = arch == 64 ? RegKey::hklm32() : RegKey::hklm64();
        std::string key = "unchanged";
        EXPECT_FALSE(GetLatestQrtKey(arch, key));
        install(own, "1.8.0_51", "1.8.0_51-b16");
        EXPECT_FALSE(GetLatestQrtKey(arch, key)) << "only this version";
        install(own, "1.7.0_80", "1.7.0_80-b15");
        install(other, "1.8.0_60", "1.8.0_60-b27");
        ASSERT_TRUE(GetLatestQrtKey(arch, key));
        EXPECT_EQ(key, "1.7.0_80") << "the other view is not the installer's";
        install(own, "1.8.0_20", "1.8.0_20-b26");
        ASSERT_TRUE(GetLatestQrtKey(arch, key));
        EXPECT_EQ(key, "1.8.0_20");
        removeProductKeys();
    }
}

}  // namespace
