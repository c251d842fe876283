#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <memory>
#include <string>
#include <vector>

#include "base/Prompts.h"
#include "config/ConfigFiles.h"
#include "config/ConfigMessages.h"
#include "config/ConfigWrapper.h"
#include "config/InstallKeys.h"
#include "config/InstallTables.h"
#include "settings/SettingsApi.h"

// The installer's configuration: built-in defaults, the runtime configuration file left by
// earlier installs, the install configuration file named by INSTALLCFG and the command line,
// merged in that order of precedence and validated. Three configurations are kept:
//  - working: everything, what the installer obeys;
//  - export: all but the defaults, what is written back to the runtime file;
//  - backup: the runtime file as it was found, to restore it after a failed install.
// Problems are reported with the messages of a string table (`messages`); the files the keys
// name are checked, and the runtime file deleted, through `files`.
class InstallConfigData {
public:
    // Whether the enterprise-only keys (USAGETRACKER_CFG, DEPLOYMENT_RULE_SET) are accepted.
    // This installer is the standard edition; the enterprise one exists for the checks of
    // those keys' files.
    enum class Edition { kStandard, kEnterprise };

    // Raises settings::Exception when the key table, validator, mappers or defaults fail.
    // `prompts` tell an interactive run's configuration errors; a silent run's are only logged.
    // `messages` and `files` must outlive the object.
    // `tables`, when given, are shared with other configurations; else this one builds its own.
    InstallConfigData(const ConfigMessages& messages, ConfigFiles& files, Prompts& prompts,
                      std::shared_ptr<const InstallTables> tables = nullptr, Edition edition = Edition::kStandard);
#ifdef _WIN32
    // With the string table of `module` and this machine's files.
    InstallConfigData(HINSTANCE module, Prompts& prompts);
#endif
    ~InstallConfigData();
    InstallConfigData(const InstallConfigData&) = delete;
    InstallConfigData& operator=(const InstallConfigData&) = delete;

#ifdef _WIN32
    // The process's command line (the program path first), split as the system splits it.
    int LoadConfigSettings(const wchar_t* commandLine);
#endif
    // The arguments in UTF-8, the program path first. 0, or the first failing code.
    int LoadConfigSettings(const std::vector<std::string>& arguments);

    bool HasSetting(const std::string& name) const;
    bool HasSetting(BoolKey key) const { return HasSetting(keyName(key)); }
    bool HasSetting(IntKey key) const { return HasSetting(keyName(key)); }
    bool HasSetting(StringKey key) const { return HasSetting(keyName(key)); }
    // The accessors below raise settings::Exception when the key is absent.
    bool GetBoolSetting(BoolKey key) const;
    bool IsBoolSettingOn(BoolKey key) const;
    bool IsSilentInstall() const;
    // The value as given, UTF-8: the package engine takes it in UTF-16, whole.
    std::string GetStringSetting(StringKey key) const;
    int GetIntSetting(IntKey key) const;
    std::string GetLogFilePath() const { return logFilePath_; }
    bool IsInstallerEnterprise() const;

    ConfigWrapper& working() { return *working_; }
    ConfigWrapper& exported() { return *export_; }
    ConfigWrapper& backup() { return *backup_; }

    // Writes the configuration to the runtime configuration file; 0 or the failing code.
    int ExportConfigSettings(ConfigWrapper& wrapper, bool silent);
    // Removes the runtime configuration file, when there is one.
    void DeleteRuntimeConfigFile();
    // Puts the runtime configuration file back as this run found it.
    void RestoreRuntimeConfig();
    bool ReportConfigError(int code, const std::string& text, bool silent,
                           const std::vector<unsigned>& errorLines = {}) const;
    // The configuration as a framed list of "NAME = value" lines, in key-table order.
    std::string DumpConfig(const ConfigWrapper& wrapper, const std::string& title) const;
    // The package properties of `wrapper`: ` NAME="value"` for every present property key,
    // values in UTF-8 as given.
    std::string MsiPropertyString(const ConfigWrapper& wrapper) const;

private:
    // On `messages` and `files` when given, else on the owned ones.
    InstallConfigData(std::unique_ptr<const ConfigMessages> ownedMessages, std::unique_ptr<ConfigFiles> ownedFiles,
                      const ConfigMessages* messages, ConfigFiles* files, Prompts& prompts,
                      std::shared_ptr<const InstallTables> tables, Edition edition);

    void InitConfig();
    void LogDump(const ConfigWrapper& wrapper, const std::string& title) const;
    // `runtimeFileRead`, when given, holds the runtime file alone (see LoadRuntimeFile).
    int LoadSequence(ConfigWrapper& wrapper, const std::string& installFile, const std::vector<std::string>& arguments,
                     bool silent, const ConfigWrapper* runtimeFileRead);
    int ImportArgsConfigSettings(ConfigWrapper& wrapper, const std::vector<std::string>& arguments, bool silent);
    int ImportInstallConfigSettings(const std::string& path, ConfigWrapper& wrapper, bool silent);
    int ImportRuntimeConfigSettings(ConfigWrapper& wrapper, bool silent, const ConfigWrapper* runtimeFileRead);
    int LoadRuntimeFile(ConfigWrapper& wrapper, const std::string& path, const ConfigWrapper* runtimeFileRead);
    int CheckParams(ConfigWrapper& wrapper, bool silent);
    int CheckParam(const KeyDescriptor& descriptor, const std::string& value) const;
    int CheckPackageValues(bool silent);
    int AddPropertiesToCmdline(bool silent);

    std::unique_ptr<const ConfigMessages> ownedMessages_;
    std::unique_ptr<ConfigFiles> ownedFiles_;
    const ConfigMessages& messages_;
    ConfigFiles& files_;
    Prompts& prompts_;
    settings_api api_;
    const std::vector<KeyDescriptor>& descriptors_;
    std::shared_ptr<const InstallTables> tables_;
    std::unique_ptr<ConfigWrapper> working_;
    std::unique_ptr<ConfigWrapper> export_;
    std::unique_ptr<ConfigWrapper> backup_;
    const bool enterprise_;
    std::string logFilePath_;
    bool defaultsLoaded_ = false;
    // The first look of the load found no runtime file.
    bool runtimeFileMissing_ = false;
};
