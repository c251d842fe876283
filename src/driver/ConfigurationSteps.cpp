#include "driver/ConfigurationSteps.h"

#include "base/Logger.h"
#include "locale/Locale.h"
#include "metrics/ProductValues.h"

namespace {
const unsigned short kEnglish = 1033;
}  // namespace

unsigned short ChooseUserInterfaceLanguage(const InstallConfigData& config) {
    unsigned short langId = Locale().getLangId();
    if (config.HasSetting(IntKey::Lang)) {
        try {
            langId = Locale::fromLangId(static_cast<Locale::LangId>(config.GetIntSetting(IntKey::Lang))).getLangId();
        } catch (const std::exception& error) {
            QRT_LOG_CAUGHT(error);
        }
    }
    return langId;
}

void SelectLanguageTransform(unsigned short langId, msi::InstallAction& action) {
    if (langId != kEnglish) action.properties["TRANSFORMS"] = ":" + std::to_string(langId);
}

bool ApplyCountryOverride(const InstallConfigData& config) {
    if (!config.HasSetting(StringKey::CountryOverride)) return true;
    const std::string country = config.GetStringSetting(StringKey::CountryOverride);
    // An empty value is no override: the stored country stays.
    if (country.empty()) return true;
    if (SetPolicyValue(country.c_str(), "Country")) return true;
    logit("Could not write the policy value Country: " + country);
    return false;
}

std::string ExtraCommandLine(const InstallConfigData& config) {
    std::string text;
    if (config.HasSetting(StringKey::MsiCmdline)) text = config.GetStringSetting(StringKey::MsiCmdline);
    if (config.HasSetting(StringKey::Cmdline)) text += " " + config.GetStringSetting(StringKey::Cmdline);
    return text;
}

// The path validator keeps INSTALLDIR below 260 bytes, well inside the install directory's
// 2047 characters: the value is never cut.
std::string InstallDirectorySetting(const InstallConfigData& config) {
    if (!config.HasSetting(StringKey::InstallDir)) return std::string();
    return config.GetStringSetting(StringKey::InstallDir);
}
