#include "config/PackageSettings.h"

std::string ExtraCommandLine(const InstallConfigData& config) {
    std::string text;
    if (config.HasSetting(StringKey::MsiCmdline)) text = config.GetStringSetting(StringKey::MsiCmdline);
    if (config.HasSetting(StringKey::Cmdline)) text += " " + config.GetStringSetting(StringKey::Cmdline);
    return text;
}

// The path validator keeps INSTALLDIR below 260 characters (UTF-16 units, as the system counts
// them), well inside the install directory's 2047: the value is never cut.
std::string InstallDirectorySetting(const InstallConfigData& config) {
    if (!config.HasSetting(StringKey::InstallDir)) return std::string();
    return config.GetStringSetting(StringKey::InstallDir);
}
