#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Tstrings.h"
#include "config/InstallConfigData.h"
#include "driver/ConfigurationSteps.h"
#include "msi/InstallCommandLine.h"
#include "system/test/LogTail.h"

// Runs in a throw-away Wine prefix: the configuration reads the runtime configuration file.
namespace {

// The package engine's command line as the run hands it over, from the configuration that
// these arguments give: the extra texts first, then the install directory property.
std::wstring engineCommandLine(const std::vector<std::string>& arguments) {
    InstallConfigData config(GetModuleHandleW(nullptr));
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

TEST(ConfigurationSteps, CountryThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    InstallConfigData config(GetModuleHandleW(nullptr));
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
