#include "config/PackageSettings.h"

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
