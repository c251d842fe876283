#include "driver/ConfigurationSteps.h"

#include "base/Logger.h"
#include "locale/Locale.h"
#include "registry/RegKey.h"

namespace {
const unsigned short kEnglish = 1033;
const size_t kMaxInstallDirectory = 2047;
const char* const kUpdatePolicyKey = "SOFTWARE\\QuorSoft\\Quor Update\\Policy";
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

void ApplyCountryOverride(const InstallConfigData& config) {
    if (!config.HasSetting(StringKey::CountryOverride)) return;
    RegKey::open(RegKey::hklm(), kUpdatePolicyKey, RegKey::kWrite)
        .setString("Country", config.GetStringSetting(StringKey::CountryOverride));
}

std::string ExtraCommandLine(const InstallConfigData& config) {
    std::string text;
    if (config.HasSetting(StringKey::MsiCmdline)) text = config.GetAnsiStringSetting(StringKey::MsiCmdline);
    if (config.HasSetting(StringKey::Cmdline)) text += " " + config.GetAnsiStringSetting(StringKey::Cmdline);
    return text;
}

std::string InstallDirectorySetting(const InstallConfigData& config) {
    if (!config.HasSetting(StringKey::InstallDir)) return std::string();
    std::string directory = config.GetAnsiStringSetting(StringKey::InstallDir);
    if (directory.size() > kMaxInstallDirectory) directory.resize(kMaxInstallDirectory);
    return directory;
}
