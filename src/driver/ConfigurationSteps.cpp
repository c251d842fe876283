/*
 * Carries the loaded configuration into the run: the language comes back as a return value, then
 * goes into the install action as a property, while the country goes to a policy value.
 */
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
            // A throw from either call skips the assignment, so langId keeps the default locale's
            // language.
            langId = Locale::fromLangId(static_cast<Locale::LangId>(config.GetIntSetting(IntKey::Lang))).getLangId();
        } catch (const std::exception& error) {
            QRT_LOG_CAUGHT(error);
        }
    }
    return langId;
}

void SelectLanguageTransform(unsigned short langId, msi::InstallAction& action) {
    // For 1033 the property is left as it was, not cleared.
    if (langId != kEnglish) action.properties["TRANSFORMS"] = ":" + std::to_string(langId);
}

bool ApplyCountryOverride(const InstallConfigData& config) {
    // Asked first because GetStringSetting throws for a key that is absent.
    if (!config.HasSetting(StringKey::CountryOverride)) return true;
    const std::string country = config.GetStringSetting(StringKey::CountryOverride);
    // An empty value is no override: the stored country stays.
    if (country.empty()) return true;
    if (SetPolicyValue(country.c_str(), "Country")) return true;
    logit("Could not write the policy value Country: " + country);
    return false;
}
