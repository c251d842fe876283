#include <windows.h>

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Tstrings.h"
#include "base/Prompts.h"
#include "config/InstallConfigData.h"
#include "config/PackageSettings.h"
#include "driver/ConfigurationSteps.h"
#include "locale/Locale.h"
#include "metrics/ProductValues.h"
#include "msi/InstallCommandLine.h"
#include "system/test/LogTail.h"

// Runs in a throw-away Wine prefix: the configuration reads the runtime configuration file.
namespace {

// Configuration errors are only logged here.
Prompts& quietPrompts() {
    static SilentPrompts quiet;
    return quiet;
}

// The package engine's command line as the run hands it over, from the configuration that
// these arguments give: the extra texts first, then the install directory property.
std::wstring engineCommandLine(const std::vector<std::string>& arguments) {
    InstallConfigData config(GetModuleHandleW(nullptr), quietPrompts());
    std::vector<std::string> all = arguments;
    all.insert(all.begin(), "C:\\qrtoffline.exe");
    if (config.LoadConfigSettings(all) != 0) return L"<load failed>";
    msi::InstallAction action;
    action.extraCommandLine = ExtraCommandLine(config);
    const std::string directory = InstallDirectorySetting(config);
    if (!directory.empty()) action.properties["INSTALLDIR"] = directory;
    return tstrings::toUtf16Whole(msi::commandLine(action));
}

TEST(ConfigurationSteps, EngineCommandLineCarriesEveryCharacter) {
    const struct {
        std::vector<std::string> arguments;
        const wchar_t* commandLine;
    } cases[] = {
        {{"/s", "INSTALLDIR=C:\\Z\xC3\xBCrich\\Q", "SPONSORS=Disable"},
         L"SPONSORS=\"Disable\" INSTALLDIR=\"C:\\Z\u00fcrich\\Q\" INSTALLDIR=C:\\Z\u00fcrich\\Q"},
        {{"/s", "STATIC=1", "CMDLINE=QRT_TEST_PROPERTY=\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\""},
         L"STATIC=\"1\" QRT_TEST_PROPERTY=\"Gr\u00fc\u00dfe \u20ac\""},
        {{"/s", "/qn", "MSI_CMDLINE=A=\xE6\x97\xA5", "CMDLINE=B=\xC3\xA9"}, L"A=\u65e5 /qn B=\u00e9"},
        {{"/s", "INSTALLDIR=C:\\Program Files\\\xCE\xA9"},
         L"INSTALLDIR=\"C:\\Program Files\\\u03a9\" INSTALLDIR=\"C:\\Program Files\\\u03a9\""},
        {{"/s"}, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(engineCommandLine(c.arguments), c.commandLine) << c.arguments.back();
}

// The language a run chooses and the package transform it asks for, from this configuration.
std::pair<unsigned short, std::string> languageAndTransform(const std::vector<std::string>& arguments) {
    InstallConfigData config(GetModuleHandleW(nullptr), quietPrompts());
    std::vector<std::string> all = arguments;
    all.insert(all.begin(), "C:\\qrtoffline.exe");
    if (config.LoadConfigSettings(all) != 0) return {0, "<load failed>"};
    msi::InstallAction action;
    const unsigned short langId = ChooseUserInterfaceLanguage(config);
    SelectLanguageTransform(langId, action);
    const auto transform = action.properties.find("TRANSFORMS");
    return {langId, transform == action.properties.end() ? std::string("<none>") : transform->second};
}

// Run again by the test list in each language's locale (LC_ALL), QRT_EXPECT_LOCALE naming it:
// the default locale follows the system's, "/lang" overrides it when supported, and every
// language but English asks for the package transform of its id.
TEST(ConfigurationSteps, LanguageAndTransformFollowTheLocale) {
    const char* name = std::getenv("QRT_EXPECT_LOCALE");
    const Locale locale;
    ASSERT_EQ(locale.getName(), name ? name : "en");
    const unsigned short own = locale.getLangId();
    const std::string ownTransform = own == 1033 ? "<none>" : ":" + std::to_string(own);
    const struct {
        std::vector<std::string> arguments;
        std::pair<unsigned short, std::string> expected;
    } cases[] = {
        {{"/s"}, {own, ownTransform}},
        {{"/s", "/lang=1031"}, {1031, ":1031"}},
        {{"/s", "/lang=1033"}, {1033, "<none>"}},
        {{"/s", "/lang=2052"}, {2052, ":2052"}},
        {{"/s", "/lang=7"}, {own, ownTransform}},     // a match id, not a locale's own id
        {{"/s", "/lang=2070"}, {own, ownTransform}},  // Portuguese (Portugal): not supported
    };
    for (const auto& c : cases) EXPECT_EQ(languageAndTransform(c.arguments), c.expected) << c.arguments.back();
}

const wchar_t* const kUpdateKey = L"SOFTWARE\\QuorSoft\\Quor Update";
const wchar_t* const kPolicyKey = L"SOFTWARE\\QuorSoft\\Quor Update\\Policy";

// The update key made volatile: the lasting policy key below it can then not be created, as
// when the registry refuses the write. Removed again when the test ends.
class UnwritablePolicyKey {
public:
    UnwritablePolicyKey() {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPolicyKey);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUpdateKey);
        HKEY key = nullptr;
        made_ = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUpdateKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr,
                                &key, nullptr) == ERROR_SUCCESS;
        if (made_) RegCloseKey(key);
    }
    ~UnwritablePolicyKey() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUpdateKey); }
    bool made() const { return made_; }

private:
    bool made_ = false;
};

// An empty override (a deployment script's unset variable) is no override: the stored country
// stays as it was.
TEST(ConfigurationSteps, OnlyANonEmptyCountryOverrideIsStored) {
    const struct {
        const char* argument;
        const char* stored;
    } cases[] = {
        {"COUNTRYOVERRIDE=DE", "DE"},
        {"COUNTRYOVERRIDE=", "CH"},
        {"SPONSORS=Disable", "CH"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetPolicyValue("CH", "Country"));
        InstallConfigData config(GetModuleHandleW(nullptr), quietPrompts());
        ASSERT_EQ(config.LoadConfigSettings({"C:\\qrtoffline.exe", "/s", c.argument}), 0) << c.argument;
        EXPECT_TRUE(ApplyCountryOverride(config)) << c.argument;
        std::string country;
        EXPECT_TRUE(GetPolicyValue("Country", country)) << c.argument;
        EXPECT_EQ(country, c.stored) << c.argument;
    }
    SetPolicyValue(nullptr, "Country");
}

TEST(ConfigurationSteps, CountryThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    InstallConfigData config(GetModuleHandleW(nullptr), quietPrompts());
    ASSERT_EQ(config.LoadConfigSettings({"C:\\qrtoffline.exe", "/s", "COUNTRYOVERRIDE=DE"}), 0);
    const UnwritablePolicyKey policy;
    ASSERT_TRUE(policy.made());
    LogTail log;
    bool written = true;
    ASSERT_NO_THROW(written = ApplyCountryOverride(config));
    EXPECT_FALSE(written);
    EXPECT_THAT(log.text(), ::testing::HasSubstr("Could not write the policy value Country: DE"));
}

}  // namespace
