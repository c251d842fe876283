/*
 * Checks isInstalled on keys made below the fixture's path instead of the real clients key. Each
 * test adds browser subkeys to one HKLM view and asks through the overload that takes the key, so
 * an answer from the wrong view shows up as a failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "browsers/Browsers.h"
#include "registry/test/RegistryFixture.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

class BrowsersInstalled : public RegistryFixture {
protected:
    void add(const RegKey& view, const std::string& name) {
        // Only the key's existence counts, so no value is written.
        RegKey::open(view, path() + "\\" + name, RegKey::kWrite);
    }
    bool installed(bool view32, int id) { return browsers::isInstalled(view32, id, path()); }
};

TEST_F(BrowsersInstalled, EachBrowserByItsKeyInTheAskedView) {
    add(RegKey::hklm32(), "IEXPLORE.EXE");
    add(RegKey::hklm64(), "FIREFOX.EXE");
    add(RegKey::hklm64(), "GOOGLE CHROME.QRT7");
    EXPECT_TRUE(installed(true, browsers::kInternetExplorer));
    EXPECT_FALSE(installed(false, browsers::kInternetExplorer));
    EXPECT_TRUE(installed(false, browsers::kFirefox));
    EXPECT_FALSE(installed(true, browsers::kFirefox));
    EXPECT_TRUE(installed(false, browsers::kChrome));  // the prefix, in any letter case
    EXPECT_FALSE(installed(true, browsers::kChrome));
}

TEST_F(BrowsersInstalled, ChromeNeedsTheWholePrefix) {
    // One character short of the 13-character prefix, while "Chrome" below is just its end.
    add(RegKey::hklm32(), "Google Chrom");
    add(RegKey::hklm32(), "Chrome");
    EXPECT_FALSE(installed(true, browsers::kChrome));
    add(RegKey::hklm32(), "google chrome");
    EXPECT_TRUE(installed(true, browsers::kChrome));
}

TEST_F(BrowsersInstalled, AMissingKeyOrAnUnknownIdIsFalseAndLogged) {
    LogTail missing;
    EXPECT_FALSE(installed(true, browsers::kFirefox));
    // Nothing was added yet, so the clients key itself is missing; 2 is ERROR_FILE_NOT_FOUND.
    EXPECT_THAT(missing.text(), HasSubstr("(open key) error: 2"));
    // The clients key must exist now, or opening it would fail before the unknown id is looked at.
    add(RegKey::hklm32(), "IEXPLORE.EXE");
    LogTail unknown;
    EXPECT_FALSE(installed(true, 3));
    const std::string text = unknown.text();
    EXPECT_THAT(text, HasSubstr("ERROR: Exception with message '"));
    EXPECT_THAT(text, HasSubstr("unexpected browserId' caught"));
    EXPECT_THAT(text, HasSubstr("(browsers::isInstalled)"));
}

}  // namespace
