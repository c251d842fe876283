#include "InstallConfigData.h"

#include "base/Logger.h"
#include "base/StrictUtf8.h"
#include "base/Tstrings.h"
#include "config/CountryCode.h"
#include "config/ReportConfigError.h"
#include "settings/ConfigPath.h"
#include "settings/Exception.h"

namespace {

const int kCodeInvalidArgument = settings::kMalformedText;  // 313
const int kCodeUnsupportedParameter = 3090;

void check(int32_t code) {
    if (code != 0) throw settings::Exception(code);
}

// The closing semicolon lets several items be appended to one list: a and b give "a";"b"; in a
// single message.
std::string quoted(const std::string& text) { return "\"" + text + "\";"; }

// The text after a key argument's "=".
std::string valueOf(const std::string& argument) {
    const size_t equals = argument.find('=');
    return equals == std::string::npos ? std::string() : argument.substr(equals + 1);
}

// Whether the path check refuses `path` for its length alone (the parser reports any refused
// value as a malformed line, without the reason).
bool isPathTooLong(const std::string& path) {
    try {
        settings_impl::ConfigPath{path};
    } catch (const settings::Exception& error) {
        return error.code() == settings::kPathTooLong;
    }
    return false;
}

}  // namespace

InstallConfigData::InstallConfigData(const ConfigMessages& messages, ConfigFiles& files, Prompts& prompts,
                                     std::shared_ptr<const InstallTables> tables, Edition edition)
    : InstallConfigData(nullptr, nullptr, &messages, &files, prompts, std::move(tables), edition) {}

InstallConfigData::InstallConfigData(std::unique_ptr<const ConfigMessages> ownedMessages,
                                     std::unique_ptr<ConfigFiles> ownedFiles, const ConfigMessages* messages,
                                     ConfigFiles* files, Prompts& prompts, std::shared_ptr<const InstallTables> tables,
                                     Edition edition)
    : ownedMessages_(std::move(ownedMessages)),
      ownedFiles_(std::move(ownedFiles)),
      messages_(messages ? *messages : *ownedMessages_),
      files_(files ? *files : *ownedFiles_),
      prompts_(prompts),
      api_(),
      descriptors_(installKeyDescriptors()),
      tables_(tables ? std::move(tables) : std::make_shared<const InstallTables>()),
      enterprise_(edition == Edition::kEnterprise) {
    initSettingsApi(&api_);
    working_.reset(new ConfigWrapper(api_, tables_->validator(), tables_->mappers()));
    export_.reset(new ConfigWrapper(api_, tables_->validator(), tables_->mappers()));
    backup_.reset(new ConfigWrapper(api_, tables_->validator(), tables_->mappers()));
    InitConfig();
}

// Defined here because BuiltTables is a complete type only in this file, and deleting it needs the
// complete type.
InstallConfigData::~InstallConfigData() = default;

void InstallConfigData::InitConfig() {
    if (defaultsLoaded_) return;
    check(working_->loadText(kDefaultSettingsText));
    // Set only after the load succeeded, so a call that threw can be repeated.
    defaultsLoaded_ = true;
    logit(tstrings::format("Default config settings are: \n%s", kDefaultSettingsText));
}

int InstallConfigData::LoadConfigSettings(const std::vector<std::string>& arguments) {
    runtimeFileMissing_ = false;
    logit("-->Loading Important args...");
    int code = ImportArgsConfigSettings(*working_, arguments, false);
    if (code != 0) {
        QRT_LOG_ERROR("Error occurred while importing important args. Exiting installer.");
        return code;
    }
    LogDump(*working_, "Important args config (TMP)");

    std::string installFile;
    if (HasSetting(StringKey::InstallCfg)) {
        installFile = GetStringSetting(StringKey::InstallCfg);
        logit("Path to the install configuration file is set to " + installFile);
    }

    logit("-->Loading Config...");
    const bool silent = IsSilentInstall();
    code = LoadSequence(*working_, installFile, arguments, silent, nullptr);
    if (code != 0) {
        QRT_LOG_ERROR("Error occurred while importing configuration settings. Exiting installer.");
        return code;
    }

    logit("-->Saving backup...");
    code = ImportRuntimeConfigSettings(*backup_, true, nullptr);
    if (code != 0) {
        QRT_LOG_ERROR("Error occurred while importing runtime file for backup.Exiting installer.");
        return code;
    }
    LogDump(*backup_, "Config to backup");

    logit("-->Loading export config...");
    // backup holds the runtime file alone, read as export reads it.
    code = LoadSequence(*export_, installFile, arguments, true, backup_.get());
    if (code != 0) {
        QRT_LOG_ERROR("Error occurred while importing configuration files without defaults. Exiting installer.");
        return code;
    }

    code = CheckPackageValues(silent);
    if (code != 0) return code;

    logit("-->Adding CMDLINE to config...");
    code = AddPropertiesToCmdline(silent);
    if (code != 0) return code;

    logit("-->Normalizing Export...");
    for (const KeyDescriptor& descriptor : descriptors_)
        if (!descriptor.has(KeyDescriptor::kExported)) export_->removeKey(descriptor.name);

    LogDump(*export_, "Config to export");
    LogDump(*working_, "!!!!Working config!!!!");
    return 0;
}

int InstallConfigData::LoadSequence(ConfigWrapper& wrapper, const std::string& installFile,
                                    const std::vector<std::string>& arguments, bool silent,
                                    const ConfigWrapper* runtimeFileRead) {
    // A file may bring INSTALL_SILENT itself: every later report asks again, so that an
    // unattended run configured that way never waits on a message box.
    int code = ImportRuntimeConfigSettings(wrapper, silent || IsSilentInstall(), runtimeFileRead);
    if (code == 0 && !installFile.empty())
        code = ImportInstallConfigSettings(installFile, wrapper, silent || IsSilentInstall());
    if (code == 0) code = ImportArgsConfigSettings(wrapper, arguments, silent);
    if (code == 0) code = CheckParams(wrapper, silent || IsSilentInstall());
    return code;
}

int InstallConfigData::ImportRuntimeConfigSettings(ConfigWrapper& wrapper, bool silent,
                                                   const ConfigWrapper* runtimeFileRead) {
    logit("...Importing runtime configuration file...");
    const std::string path = wrapper.getConfigPathOrThrow();
    logit(tstrings::format("Runtime config file path is %s", path.c_str()));
    const int code = LoadRuntimeFile(wrapper, path, runtimeFileRead);
    if (code == settings::kInvalidValue) {
        logit("Runtime configuration file doesn't exist. It will be created later by settings_api.");
        return 0;
    }
    if (!ReportConfigError(code, path, silent, wrapper.errorLines()))
        logit(tstrings::format("Runtime configuration file import failed with %d", code));
    return code;
}

// The three configurations of a load take the same file, which the load does not change: one
// look tells that it is missing, and a configuration that holds it alone, read in the same
// modes, stands for another read into an empty one.
int InstallConfigData::LoadRuntimeFile(ConfigWrapper& wrapper, const std::string& path,
                                       const ConfigWrapper* runtimeFileRead) {
    if (runtimeFileMissing_) return settings::kInvalidValue;
    if (runtimeFileRead && wrapper.readsAs(*runtimeFileRead) && wrapper.isEmptyOrThrow())
        return wrapper.mergeFrom(*runtimeFileRead);
    const int code = wrapper.loadFile(path);
    runtimeFileMissing_ = code == settings::kInvalidValue;
    return code;
}

int InstallConfigData::ImportInstallConfigSettings(const std::string& path, ConfigWrapper& wrapper, bool silent) {
    logit("...Importing Install Configuration file");
    const int code = wrapper.loadFile(path);
    if (code == settings::kNullArgument) {
        QRT_LOG_WARNING("Install Configuration file path is empty. Ignore it and continue installation.");
        return 0;
    }
    if (!ReportConfigError(code, path, silent, wrapper.errorLines()))
        logit(tstrings::format("Install Configuration file import failed with %d", code));
    return code;
}

int InstallConfigData::ImportArgsConfigSettings(ConfigWrapper& wrapper, const std::vector<std::string>& arguments,
                                                bool silent) {
    logit("...Importing command line arguments");
    wrapper.allowKeysWithoutValue = true;
    std::string errors;
    std::string packageArguments;
    bool givesMsiCmdline = false;
    int result = 0;
    // An install configuration file whose path is too long has a message of its own, shown when
    // it is the one fault of the command line.
    std::string installFileTooLong;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty()) continue;
        // An argument is one line of the settings format: a line break inside would load the
        // rest as lines of their own and cut what reaches MSI_CMDLINE.
        if (argument.find_first_of("\r\n") != std::string::npos) {
            logit(tstrings::format("arg %s holds a line break", argument.c_str()));
            errors += quoted(argument);
            result = kCodeInvalidArgument;
            continue;
        }
        const KeyDescriptor* descriptor = matchArgument(descriptors_, argument);
        if (!descriptor) {
            logit(tstrings::format("arg %s is not supported", argument.c_str()));
            errors += quoted(argument);
            result = kCodeInvalidArgument;
            continue;
        }
        if (descriptor->has(KeyDescriptor::kMsiPassThrough)) {
            if (descriptor->name == "/l") {
                if (i + 1 < arguments.size()) {
                    logFilePath_ = arguments[++i];
                } else {
                    logit(tstrings::format("arg %s is incorrect", argument.c_str()));
                    errors += quoted(argument);
                    result = kCodeInvalidArgument;
                }
                continue;
            }
            // The package gets a passed-through argument as it stands, in UTF-16: it must convert
            // whole, and a prefix switch loads by its name alone, so no later check sees the rest.
            if (!strict_utf8::convertsWhole(argument)) {
                result = settings::kTextNotPlainText;
                logit(tstrings::format("Loading arg %s failed with %d", argument.c_str(), result));
                errors += quoted(argument);
                continue;
            }
            packageArguments += argument + " ";
        }
        if (descriptor->name == keyName(StringKey::MsiCmdline)) givesMsiCmdline = true;
        const std::string line = descriptor->has(KeyDescriptor::kPrefixSwitch) ? descriptor->name : argument;
        const int loaded = wrapper.loadText(line);
        if (loaded != 0 || !wrapper.has(descriptor->name)) {
            result = loaded != 0 ? loaded : kCodeInvalidArgument;
            logit(tstrings::format("Loading arg %s failed with %d", argument.c_str(), result));
            errors += quoted(argument);
            if (descriptor->name == keyName(StringKey::InstallCfg) && isPathTooLong(valueOf(argument))) {
                result = settings::kPathTooLong;
                installFileTooLong = quoted(argument);
            }
        }
    }
    if (!packageArguments.empty()) {
        logit("...adding MSICMDLINE to settingsConfig");
        // An MSI_CMDLINE given beside the passed-through arguments reaches the package too.
        const char* const name = keyName(StringKey::MsiCmdline);
        std::string given;
        if (givesMsiCmdline && wrapper.readString(name, given) == 0 && !given.empty()) given += " ";
        else given.clear();
        const int loaded = wrapper.loadText(std::string(name) + "=" + given + packageArguments);
        if (loaded != 0 || !wrapper.has(name)) {
            result = loaded != 0 ? loaded : kCodeInvalidArgument;
            logit(tstrings::format("Loading arg %s failed with %d", name, result));
            errors += quoted(name);
        }
    }
    if (result == 0) return 0;
    const bool onlyTheInstallFile = !installFileTooLong.empty() && errors == installFileTooLong;
    ReportConfigError(onlyTheInstallFile ? settings::kPathTooLong : kCodeUnsupportedParameter,
                      onlyTheInstallFile ? std::string() : errors, silent || IsSilentInstall());
    return result;
}

// Checks every known key that has readable text and stops at the first bad one. ReportConfigError
// is called for code 0 too and has to return true for it, or the loop would end early.
int InstallConfigData::CheckParams(ConfigWrapper& wrapper, bool silent) {
    for (const KeyDescriptor& descriptor : descriptors_) {
        std::string value;
        if (wrapper.readString(descriptor.name, value) != 0) continue;
        const int code = CheckParam(descriptor, value);
        if (!ReportConfigError(code, quoted(descriptor.name), silent)) {
            logit(tstrings::format("CheckParams(%s) failed with %d", descriptor.name.c_str(), code));
            return code;
        }
    }
    return 0;
}

int InstallConfigData::CheckParam(const KeyDescriptor& descriptor, const std::string& value) const {
    if (descriptor.has(KeyDescriptor::kEnterpriseOnly) && !IsInstallerEnterprise()) {
        QRT_LOG_ERROR("The param is not supported.");
        return kCodeUnsupportedParameter;
    }
    // Stored as the machine's country and named in the install report as it stands. An empty
    // value (a deployment script's unset variable) is no override.
    if (descriptor.name == keyName(StringKey::CountryOverride) && !value.empty() && !isCountryCode(value)) {
        QRT_LOG_ERROR("The value of " << descriptor.name << " is not a country of two letters: '" << value << "'");
        return kCodeUnsupportedParameter;
    }
    if (!descriptor.has(KeyDescriptor::kMustBeReadable)) return 0;
    QRT_LOG_TRACE("Checking if file is accessible for read...");
    if (!strict_utf8::convertsWhole(value) || !files_.opensForReading(value)) return settings::kReadFailed;
    if (descriptor.has(KeyDescriptor::kMustBePlainText)) QRT_LOG_TRACE("Checking if file is a plain text...");
    return 0;
}

bool InstallConfigData::IsInstallerEnterprise() const {
    logit(tstrings::format("IsInstallerEnterprise is %d", enterprise_ ? 1 : 0));
    return enterprise_;
}

bool InstallConfigData::HasSetting(const std::string& name) const { return working_->has(name); }

namespace {

// Throws when the key is missing or is not an integer, so callers with an optional key have to ask
// HasSetting first.
int32_t readIntOrThrow(const ConfigWrapper& wrapper, const char* key) {
    int32_t value = 0;
    check(wrapper.readInt(key, value));
    return value;
}

}  // namespace

// A key without a value (a line of a file without "=") is on, as a boolean read of the settings
// reads it: the integer read that an enumerated value takes fails for it, and the question
// "silent?" comes before the load that refuses such a line.
bool InstallConfigData::GetBoolSetting(BoolKey key) const {
    const char* const name = keyName(key);
    int32_t value = 0;
    const int32_t code = working_->readInt(name, value);
    if (code == 0) return value != 0;
    bool flag = false;
    if (code == settings::kKeyWithoutValue && working_->readBool(name, flag) == 0) return flag;
    throw settings::Exception(code);
}

// An absent key counts as off; asking first keeps GetBoolSetting from throwing.
bool InstallConfigData::IsBoolSettingOn(BoolKey key) const { return HasSetting(key) && GetBoolSetting(key); }

// The two switches count by being present, while the InstallSilent key also needs a nonzero value.
// The answer can change while files are loaded into working_, so it should not be kept across a
// load.
bool InstallConfigData::IsSilentInstall() const {
    return HasSetting("/s") || HasSetting("-download") || IsBoolSettingOn(BoolKey::InstallSilent);
}

std::string InstallConfigData::GetStringSetting(StringKey key) const {
    std::string value;
    check(working_->readString(keyName(key), value));
    return value;
}

int InstallConfigData::GetIntSetting(IntKey key) const { return readIntOrThrow(*working_, keyName(key)); }

// The properties follow the order of the descriptors, and keys without readable text are left out.
// The only caller passes export_, so built-in defaults are not handed to the package as
// properties.
std::string InstallConfigData::MsiPropertyString(const ConfigWrapper& wrapper) const {
    std::string properties;
    for (const KeyDescriptor& descriptor : descriptors_) {
        std::string value;
        if (descriptor.has(KeyDescriptor::kMsiProperty) && wrapper.readString(descriptor.name, value) == 0)
            properties += msiPropertyItem(descriptor.name, value);
    }
    return properties;
}

namespace {

// The keys whose values reach the package engine: the properties and the two free texts of
// its command line.
bool reachesPackage(const KeyDescriptor& descriptor) {
    return descriptor.has(KeyDescriptor::kMsiProperty) || descriptor.name == keyName(StringKey::MsiCmdline) ||
           descriptor.name == keyName(StringKey::Cmdline);
}

}  // namespace

// The engine takes UTF-16: a value that is not valid UTF-8 (the plain-text test of the
// settings format is structural only) would arrive empty, so the install must not start with
// it.
int InstallConfigData::CheckPackageValues(bool silent) {
    for (const KeyDescriptor& descriptor : descriptors_) {
        std::string value;
        if (!reachesPackage(descriptor) || working_->readString(descriptor.name, value) != 0) continue;
        if (strict_utf8::convertsWhole(value)) continue;
        QRT_LOG_ERROR(tstrings::format("The value of %s cannot be passed to the package as it stands.",
                                       descriptor.name.c_str()));
        ReportConfigError(kCodeUnsupportedParameter, quoted(descriptor.name), silent || IsSilentInstall());
        return kCodeUnsupportedParameter;
    }
    return 0;
}

// CMDLINE in `working` becomes the property string of `export`, followed by the CMDLINE the
// administrator gave, which must reach the package too.
int InstallConfigData::AddPropertiesToCmdline(bool silent) {
    const std::string properties = MsiPropertyString(*export_);
    // With nothing to add, a given CMDLINE stays as it is. Otherwise properties P and a given text
    // G are stored as "P G".
    if (properties.empty()) return 0;
    const char* const name = keyName(StringKey::Cmdline);
    std::string given;
    const bool hasGiven = working_->readString(name, given) == 0 && !given.empty();
    const int code = working_->loadText(std::string(name) + "=" + properties + (hasGiven ? " " + given : ""));
    if (code == 0 && working_->has(name)) return 0;
    QRT_LOG_ERROR(tstrings::format("Loading the package properties into %s failed with %d", name, code));
    ReportConfigError(kCodeUnsupportedParameter, quoted(name), silent || IsSilentInstall());
    // The load may succeed and the key still not be readable; the code is 0 then and must be
    // replaced, or the caller would take the failure for success.
    return code != 0 ? code : kCodeUnsupportedParameter;
}

int InstallConfigData::ExportConfigSettings(ConfigWrapper& wrapper, bool silent) {
    logit("...Exporting config settings");
    // An empty configuration is not written, so an existing runtime file keeps its content.
    if (wrapper.isEmptyOrThrow()) {
        logit("Config is empty: don't do export");
        return 0;
    }
    logit("Writing to the runtime config file.");
    const std::string path = wrapper.getConfigPathOrThrow();
    const int code = wrapper.saveFile(path);
    if (!ReportConfigError(code, path, silent || IsSilentInstall()))
        QRT_LOG_ERROR("Fails on writing to the runtime config file.");
    return code;
}

// Does nothing when the exported settings equal the backup. Otherwise the backup is written back,
// without message boxes. An empty backup needs the file deleted instead, because
// ExportConfigSettings skips an empty configuration and would leave the new settings in place.
void InstallConfigData::RestoreRuntimeConfig() {
    logit("...Restoring config settings");
    if (backup_->equalsOrThrow(*export_)) return;
    if (!backup_->isEmptyOrThrow()) {
        ExportConfigSettings(*backup_, true);
        return;
    }
    logit("Removing runtime config file IF EXIST.");
    DeleteRuntimeConfigFile();
}

void InstallConfigData::DeleteRuntimeConfigFile() {
    // In ProgramData: a link on the way is refused (logged), never followed.
    files_.deleteFile(working_->getConfigPathOrThrow());
}

bool InstallConfigData::ReportConfigError(int code, const std::string& text, bool silent,
                                          const std::vector<unsigned>& errorLines) const {
    SilentPrompts quiet;
    return ::ReportConfigError(messages_, code, text, silent ? static_cast<Prompts&>(quiet) : prompts_, errorLines);
}

// A dump walks every key of the table: it is built only when the log will take it.
void InstallConfigData::LogDump(const ConfigWrapper& wrapper, const std::string& title) const {
    if (Logger::instance().isLoggable(kLogInfo)) logit(DumpConfig(wrapper, title));
}

// Lists only known keys, in descriptor order. Text is tried before the boolean, and a key that has
// neither is left out, so a missing line means that the key could not be read.
std::string InstallConfigData::DumpConfig(const ConfigWrapper& wrapper, const std::string& title) const {
    std::string text = "|------" + title + "--------|\n\n";
    for (const KeyDescriptor& descriptor : descriptors_) {
        std::string value;
        bool flag = false;
        if (wrapper.readString(descriptor.name, value) == 0)
            text += descriptor.name + " = " + value + "\n";
        else if (wrapper.readBool(descriptor.name, flag) == 0)
            text += descriptor.name + " = " + (flag ? "1" : "0") + "\n";
    }
    return text + "|-------------------------------------|\n";
}
