#include "MergeProperties.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "base/Logger.h"
#include "base/Prompts.h"
#include "config/InstallConfigData.h"
#include "config/InstallKeys.h"
#include "config/test/RecordingConfigFiles.h"
#include "config/test/TableConfigMessages.h"
#include "base/StrictUtf8.h"

const char* const MergeProperties::kInstallFile = "C:\\cfg\\install.cfg";
const char* const MergeProperties::kReadableFile = "C:\\cfg\\usage.cfg";

namespace {

// Each input writes the install file: on a disk's file system the rewrite of a truncated file
// waits for the disk, so the folders are in memory where the system has such a folder.
std::string foldersBase() {
    struct stat info;
    return stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
}
const char* const kFolderPrefix = "/qrt-config-fuzz-";
// Held while a process clears what earlier runs left and makes its own folder, so that no
// process takes the folder of another one that has not locked it yet.
const char* const kFoldersLock = "/qrt-config-fuzz.lock";
// In each folder, locked by its process as long as it lives.
const char* const kAliveFile = "/alive";

std::string hostFolder;
std::string installFileOnHost;

void removeHostFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(hostFolder, ignored);
}

// A run that ends in a crash never reaches its clean-up at exit: its folder is the one whose
// alive file nobody holds.
void removeLeftFolders() {
    glob_t found{};
    if (glob((foldersBase() + kFolderPrefix + "*").c_str(), GLOB_ONLYDIR, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            const std::string folder = found.gl_pathv[i];
            const int alive = open((folder + kAliveFile).c_str(), O_RDONLY | O_CLOEXEC);
            const bool left = alive < 0 || flock(alive, LOCK_EX | LOCK_NB) == 0;
            if (alive >= 0) close(alive);
            std::error_code ignored;
            if (left) std::filesystem::remove_all(folder, ignored);
        }
    }
    globfree(&found);
}

void require(bool condition, const char* property) {
    if (condition) return;
    std::fprintf(stderr, "broken property: %s\n", property);
    std::abort();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The values a text gives, by lower-case key, read the way the settings format reads a line:
// split at CR and LF, blank and comment lines skipped, the first '=' or ':' the separator.
void readValues(const std::string& text, std::map<std::string, std::string>& values) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::string content = trimmed(line);
        const size_t separator = content.find_first_of("=:");
        if (!content.empty() && content[0] != '#' && separator != std::string::npos)
            values[lower(trimmed(content.substr(0, separator)))] = trimmed(content.substr(separator + 1));
        if (end == text.size()) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

bool isResultCode(int code) {
    return code == 0 || code == 200 || (code >= 300 && code <= 315) || code == 3090;
}

std::string valueIn(const ConfigWrapper& wrapper, const std::string& key, bool& present) {
    std::string value;
    present = wrapper.readString(key, value) == 0;
    return value;
}

// Whether the text holds the name of a key that only the enterprise edition accepts, in any
// letter case.
bool namesEnterpriseOnlyKey(const std::string& text) {
    const std::string lowered = lower(text);
    for (const KeyDescriptor& descriptor : installKeyDescriptors())
        if (descriptor.has(KeyDescriptor::kEnterpriseOnly) && lowered.find(lower(descriptor.name)) != std::string::npos)
            return true;
    return false;
}

// The files the keys name: asked about only for a key that must name a readable file, which the
// standard edition refuses before; a load that succeeds names only readable ones, and a file
// that does not open fails the load with 307.
void checkFilesAsked(InstallConfigData& config, const RecordingConfigFiles& files, int code) {
    std::map<std::string, bool> named;
    for (const KeyDescriptor& descriptor : installKeyDescriptors()) {
        bool present = false;
        const std::string value = valueIn(config.working(), descriptor.name, present);
        if (present && descriptor.has(KeyDescriptor::kMustBeReadable)) named[value] = files.readable.count(value) != 0;
    }
    if (!config.IsInstallerEnterprise()) require(files.asked.empty(), "the standard edition asks about no file");
    for (const std::string& path : files.asked)
        require(named.count(path) != 0, "a file asked about is one that a key names");
    if (code == 0)
        for (const auto& file : named) require(file.second, "a load that succeeds names only files that open");
    for (const std::string& path : files.asked)
        if (!files.readable.count(path)) require(code == 307, "a file that does not open fails the load with 307");
}

}  // namespace

void MergeProperties::prepareHost() {
    Logger::instance() = Logger(std::string());  // no log file while fuzzing
    std::cerr.rdbuf(nullptr);                    // nor the malformed-line reports
    const int folders = open((foldersBase() + kFoldersLock).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    require(folders >= 0 && flock(folders, LOCK_EX) == 0, "the folders are this process's to clear");
    removeLeftFolders();
    std::string folder = foldersBase() + kFolderPrefix + "XXXXXX";
    require(mkdtemp(&folder[0]) != nullptr, "a working folder of its own");
    // Left open: the lock goes with the process.
    const int alive = open((folder + kAliveFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    require(alive >= 0 && flock(alive, LOCK_EX) == 0, "the folder is marked as in use");
    close(folders);
    hostFolder = folder;
    std::atexit(removeHostFolder);
    // The drive is a folder of its own; TMPDIR and the working folder stay the engine's, whose
    // -fork and -merge keep their files there and take corpus folders relative to it.
    const std::string drive = folder + "/C:";
    mkdir(drive.c_str(), 0755);
    mkdir((drive + "/ProgramData").c_str(), 0755);
    mkdir((drive + "/cfg").c_str(), 0755);
    setenv("QRT_HOST_DRIVE_C", drive.c_str(), 1);
    setenv("QRT_HOST_TMPDIR", "C:\\ProgramData", 1);
    installFileOnHost = drive + "/cfg/install.cfg";
}

void MergeProperties::loadAndCheck(const std::vector<std::string>& arguments, const std::string* installText) {
    if (installText) {
        std::FILE* file = std::fopen(installFileOnHost.c_str(), "wb");
        require(file != nullptr, "the install file is written");
        std::fwrite(installText->data(), 1, installText->size(), file);
        std::fclose(file);
    }
    loadAndCheck(arguments, installText, InstallConfigData::Edition::kStandard);
    // The enterprise edition differs in the keys only it accepts: it runs for the inputs that
    // name one of them.
    bool namesEnterpriseKey = installText && namesEnterpriseOnlyKey(*installText);
    for (const std::string& argument : arguments) namesEnterpriseKey = namesEnterpriseKey || namesEnterpriseOnlyKey(argument);
    if (namesEnterpriseKey) loadAndCheck(arguments, installText, InstallConfigData::Edition::kEnterprise);
}

void MergeProperties::loadAndCheck(const std::vector<std::string>& arguments, const std::string* installText,
                                   InstallConfigData::Edition edition) {
    // Built once, as the installer builds them once a run: they never change after.
    static const std::shared_ptr<const InstallTables> tables = std::make_shared<const InstallTables>();
    TableConfigMessages messages;
    RecordingConfigFiles files;
    files.readable = {kReadableFile};
    SilentPrompts prompts;
    InstallConfigData config(messages, files, prompts, tables, edition);
    const int code = config.LoadConfigSettings(arguments);
    require(isResultCode(code), "the result is one of the configuration's codes");

    const std::vector<KeyDescriptor>& descriptors = installKeyDescriptors();
    for (const KeyDescriptor& descriptor : descriptors)
        require(!config.exported().contains(descriptor.name) || config.working().contains(descriptor.name),
                "the export holds no key that the working configuration lacks");
    checkFilesAsked(config, files, code);
    if (code != 0) return;

    // What the sources give, later over earlier: the install file, then each argument as the
    // loop reads it (a prefix switch by its name, the argument after /l not at all).
    std::map<std::string, std::string> given;
    std::string passedThrough;
    bool msiCmdlineArgument = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty()) continue;
        const KeyDescriptor* descriptor = matchArgument(descriptors, argument);
        require(descriptor != nullptr, "every argument of a load that succeeds is known");
        if (descriptor->name == "/l") {
            ++i;
            continue;
        }
        if (descriptor->has(KeyDescriptor::kMsiPassThrough)) passedThrough += argument + " ";
        if (descriptor->name == keyName(StringKey::MsiCmdline)) msiCmdlineArgument = true;
        if (!descriptor->has(KeyDescriptor::kPrefixSwitch)) readValues(argument, given);
    }
    // The install file counts when the command line names the one written, as it is written;
    // another text of the name (another case, other separators) leaves its values unknown.
    const auto named = given.find("installcfg");
    if (named != given.end() && (!installText || named->second != kInstallFile)) return;
    if (installText && named != given.end()) {
        std::map<std::string, std::string> fromFile;
        readValues(*installText, fromFile);
        for (const auto& entry : given) fromFile[entry.first] = entry.second;
        given.swap(fromFile);
    }

    // Every value given is the working one (CMDLINE and MSI_CMDLINE grow, below); the export
    // holds exactly the exported keys given, with their values.
    bool present = false;
    for (const KeyDescriptor& descriptor : descriptors) {
        const auto source = given.find(lower(descriptor.name));
        const std::string working = valueIn(config.working(), descriptor.name, present);
        if (source != given.end() && descriptor.name != keyName(StringKey::Cmdline) &&
            descriptor.name != keyName(StringKey::MsiCmdline))
            require(present && working == source->second, "the working configuration holds each value given");
        const std::string exported = valueIn(config.exported(), descriptor.name, present);
        if (!descriptor.has(KeyDescriptor::kExported)) {
            require(!config.exported().contains(descriptor.name), "the export holds only exported keys");
            continue;
        }
        require(present == (source != given.end()), "an exported key is in the export exactly when it is given");
        if (present) require(exported == source->second, "the export holds the value given");
    }

    // CMDLINE: the exported properties in key-table order, each ` NAME="value"` with the value
    // as given and a quote in it doubled (the engine reads it back as one), then the
    // administrator's CMDLINE.
    std::string properties;
    for (const KeyDescriptor& descriptor : descriptors) {
        const auto source = given.find(lower(descriptor.name));
        if (!descriptor.has(KeyDescriptor::kMsiProperty) || source == given.end()) continue;
        properties += " " + descriptor.name + "=\"";
        for (const char c : source->second) properties += c == '"' ? std::string(2, c) : std::string(1, c);
        properties += "\"";
    }
    const auto administrators = given.find("cmdline");
    const std::string cmdline = valueIn(config.working(), keyName(StringKey::Cmdline), present);
    if (properties.empty()) {
        require(present == (administrators != given.end()), "CMDLINE is there exactly when it is given");
        if (present) require(cmdline == administrators->second, "a CMDLINE without properties is as given");
    } else {
        if (administrators != given.end() && !administrators->second.empty()) properties += " " + administrators->second;
        require(present && cmdline == trimmed(properties), "CMDLINE is each property as given, then the given CMDLINE");
    }
    if (present) require(strict_utf8::convertsWhole(cmdline), "CMDLINE reaches the engine whole");

    // MSI_CMDLINE: the text given on the command line, then each passed-through argument and a
    // blank (the format drops the blanks at either end).
    const std::string msiCmdline = valueIn(config.working(), keyName(StringKey::MsiCmdline), present);
    if (!passedThrough.empty()) {
        const auto text = given.find("msi_cmdline");
        std::string expected = passedThrough;
        if (msiCmdlineArgument && text != given.end() && !text->second.empty()) expected = text->second + " " + expected;
        require(present && msiCmdline == trimmed(expected), "MSI_CMDLINE is the given text and the passed arguments");
    }
    if (present) require(strict_utf8::convertsWhole(msiCmdline), "MSI_CMDLINE reaches the engine whole");
}
