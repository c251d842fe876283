#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "base/test/RecordingPrompts.h"
#include "config/ConfigErrorMessages.h"
#include "config/InstallConfigData.h"
#include "config/InstallKeys.h"
#include "config/PackageSettings.h"
#include "config/test/RecordingConfigFiles.h"
#include "config/test/TableConfigMessages.h"
#include "settings/Exception.h"

// The merge of defaults, runtime file, install file and command line, and its validation, on
// the host. Paths are the installer's, from a drive: on the host the drive "C:" is a folder of
// the test's own (QRT_HOST_DRIVE_C), and the common data folder is C:\ProgramData
// (QRT_HOST_TMPDIR). Messages come from a table; the files the keys name are stand-ins.
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const char* previous = std::getenv(name);
        if (previous) previous_.reset(new std::string(previous));
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (previous_) setenv(name_, previous_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::unique_ptr<std::string> previous_;
};

fs::path folder() {
    static const fs::path path = fs::temp_directory_path() / ("qrt-config-merge-" + std::to_string(std::random_device()()));
    return path;
}

// Where the host keeps the file of an installer's path.
fs::path onHost(const std::string& path) {
    std::string text = path;
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.compare(0, 2, "C:") == 0) return folder() / "C:" / text.substr(text.size() > 2 ? 3 : 2);
    return fs::path(text);
}

void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(onHost(path).parent_path());
    std::ofstream(onHost(path), std::ios::binary) << text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(onHost(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallConfigMergeTest : public ::testing::Test {
protected:
    InstallConfigMergeTest() { fs::create_directories(folder() / "C:" / "ProgramData"); }
    ~InstallConfigMergeTest() override {
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    }

    std::unique_ptr<InstallConfigData> make(Prompts& prompts) {
        return std::make_unique<InstallConfigData>(messages, files, prompts, nullptr, edition);
    }
    // Arguments after the program path, on a fresh configuration kept in `config`.
    int load(std::vector<std::string> arguments, Prompts& prompts) {
        config = make(prompts);
        arguments.insert(arguments.begin(), "C:\\qrtoffline.exe");
        return config->LoadConfigSettings(arguments);
    }
    int load(std::vector<std::string> arguments) { return load(std::move(arguments), quiet); }
    std::string runtimeFile() { return make(quiet)->working().getConfigPathOrThrow(); }
    std::string working(const char* key) {
        std::string value;
        return config->working().readString(key, value) == 0 ? value : "<absent>";
    }
    std::string installCfg() { return "INSTALLCFG=" + installFile; }

    TableConfigMessages messages;
    RecordingConfigFiles files;
    SilentPrompts quiet;
    InstallConfigData::Edition edition = InstallConfigData::Edition::kStandard;
    std::unique_ptr<InstallConfigData> config;
    const std::string installFile = "C:\\qrt-config-test\\install.cfg";

private:
    ScopedVariable drive_{"QRT_HOST_DRIVE_C", (folder() / "C:").string()};
    ScopedVariable commonData_{"QRT_HOST_TMPDIR", "C:\\ProgramData"};
};

TEST_F(InstallConfigMergeTest, NoArgumentsAndNoRuntimeFileGiveTheDefaults) {
    ASSERT_EQ(load({}), 0);
    EXPECT_EQ(working("INSTALL_SILENT"), "Disable");
    EXPECT_EQ(working("AUTO_UPDATE"), "Enable");
    EXPECT_FALSE(config->GetBoolSetting(BoolKey::Static));
    EXPECT_TRUE(config->GetBoolSetting(BoolKey::WebAnalytics));
    EXPECT_FALSE(config->IsSilentInstall());
    EXPECT_TRUE(config->exported().isEmptyOrThrow());
    EXPECT_TRUE(config->backup().equalsOrThrow(config->exported()));
    EXPECT_THROW(config->GetStringSetting(StringKey::InstallDir), settings::Exception);
}

std::string chinese(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "\xE5\xBC\xA0";
    return text;
}

// Every way the load ends, with what an interactive run tells; a silent run tells nothing.
TEST_F(InstallConfigMergeTest, EachFailureGivesItsCodeAndItsMessage) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> installText;  // written to the install file when given
        int code;
        std::string told;         // empty: nothing told
    } cases[] = {
        {{"/S"}, std::nullopt, 313, "3089 \"/S\";"},
        {{"FOO=1", "BAR=2"}, std::nullopt, 313, "3089 \"FOO=1\";\"BAR=2\";"},
        {{"/l"}, std::nullopt, 313, "3089 \"/l\";"},
        {{"STATIC"}, std::nullopt, 313, "3089 \"STATIC\";"},
        {{"WEB_QUOR_SECURITY_LEVEL=5"}, std::nullopt, 313, "3089 \"WEB_QUOR_SECURITY_LEVEL=5\";"},
        {{"/lang=abc"}, std::nullopt, 313, "3089 \"/lang=abc\";"},
        {{"INSTALLDIR=relative"}, std::nullopt, 313, "3089 \"INSTALLDIR=relative\";"},
        {{"COUNTRYOVERRIDE=DEU"}, std::nullopt, 3090, "3089 \"COUNTRYOVERRIDE\";"},
        {{"USAGETRACKER_CFG=C:\\u.cfg"}, std::nullopt, 3090, "3089 \"USAGETRACKER_CFG\";"},
        {{"DEPLOYMENT_RULE_SET=C:\\r.jar"}, std::nullopt, 3090, "3089 \"DEPLOYMENT_RULE_SET\";"},
        // An argument is one line: a line break would load more keys and cut MSI_CMDLINE short.
        {{"/qn", "REBOOT=ReallySuppress\nSTATIC=1"}, std::nullopt, 313, "3089 \"REBOOT=ReallySuppress\nSTATIC=1\";"},
        {{"INSTALLDIR=C:\\Q\r\n"}, std::nullopt, 313, "3089 \"INSTALLDIR=C:\\Q\r\n\";"},
        // A passed-through argument reaches MSI_CMDLINE as it stands: it must convert whole, by
        // the strict check (an overlong form and an encoded surrogate pass the format's
        // structural test). The message names it, its faulty bytes shown as U+FFFD.
        {{"/q\xD1\x91\xFF"}, std::nullopt, 314, "3089 \"/q\xD1\x91\xEF\xBF\xBD\";"},
        {{"REBOOT=\xFF"}, std::nullopt, 314, "3089 \"REBOOT=\xEF\xBF\xBD\";"},
        {{"/qn", "/q\xC0\x80"}, std::nullopt, 314, "3089 \"/q\xEF\xBF\xBD\xEF\xBF\xBD\";"},
        {{"REBOOT=\xED\xA0\x80"}, std::nullopt, 314, "3089 \"REBOOT=\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\";"},
        {{"ADDLOCAL=a\xF4\x90\x80\x80", "/qn"}, std::nullopt, 314,
         "3089 \"ADDLOCAL=a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\";"},
        {{"INSTALLCFG=C:\\nowhere\\install.cfg"}, std::nullopt, 304, "3075 C:\\nowhere\\install.cfg"},
        // Paths are as long as the system counts them: 87 Chinese characters are 261 bytes but
        // 90 units, and the missing file is what is told. A path that is too long has its own
        // message for the install file, and the argument's for any other path key.
        {{"INSTALLCFG=C:\\" + chinese(87)}, std::nullopt, 304, "3075 C:\\" + chinese(87)},
        {{"INSTALLDIR=C:\\" + chinese(87)}, std::nullopt, 0, ""},
        {{"INSTALLCFG=C:\\" + std::string(257, 'a')}, std::nullopt, 310, "3074 %s"},
        {{"INSTALLCFG=C:\\" + chinese(257)}, std::nullopt, 310, "3074 %s"},
        {{"INSTALLDIR=C:\\" + chinese(257)}, std::nullopt, 313, "3089 \"INSTALLDIR=C:\\" + chinese(257) + "\";"},
        {{"INSTALLCFG=C:\\" + std::string(257, 'a'), "FOO=1"}, std::nullopt, 313,
         "3089 \"INSTALLCFG=C:\\" + std::string(257, 'a') + "\";\"FOO=1\";"},
        {{"<install>"}, "EULA=Enable\n# c\n\nSPONSORS=Disable\nFOO=1\n", 313, "3079 <install>"},
        {{"<install>"}, "/installmethod=a\xED\xA0\x80\n", 3090, "3089 \"/installmethod\";"},
        {{"<install>"}, "CMDLINE=X=\xF8\x88\x80\x80\x80\n", 3090, "3089 \"CMDLINE\";"},
        // A file saved as "UTF-8" with a byte-order mark reads as its text, INSTALL_SILENT
        // included; a UTF-16 file is not plain text.
        {{"<install>"}, "\xEF\xBB\xBFINSTALL_SILENT=Enable\r\nCOUNTRYOVERRIDE=DEU\r\n", 3090, ""},
        {{"<install>"}, "\xEF\xBB\xBF" "EULA=Enable\n", 0, ""},
        {{"<install>"}, std::string("\xFF\xFE" "E\0U\0L\0A\0=\0" "1\0", 14), 314, "3076 <install>"},
        // An install file on a share is read from there, never from below the current folder.
        {{"INSTALLCFG=\\\\nowhere\\share\\install.cfg"}, std::nullopt, 304, "3075 \\\\nowhere\\share\\install.cfg"},
        {{"INSTALLCFG=\\\\nowhere"}, std::nullopt, 313, "3089 \"INSTALLCFG=\\\\nowhere\";"},
        {{"INSTALLDIR=\\\\nowhere\\share\\Quor"}, std::nullopt, 313, "3089 \"INSTALLDIR=\\\\nowhere\\share\\Quor\";"},
        // A malformed file brings nothing, INSTALL_SILENT included.
        {{"<install>"}, "INSTALL_SILENT=Enable\nFOO=1\n", 313, "3079 <install>"},
        // A file that loads makes the run silent from there on.
        {{"<install>"}, "INSTALL_SILENT=Enable\nCOUNTRYOVERRIDE=DEU\n", 3090, ""},
        {{"<install>"}, "COUNTRYOVERRIDE=\xC3\xA9\xC3\xA9\n", 3090, "3089 \"COUNTRYOVERRIDE\";"},
        {{"<install>", "EULA=1"}, "EULA=Enable\nAUTO_UPDATE=Disable\n", 0, ""},
    };
    for (const auto& c : cases) {
        for (const bool silent : {false, true}) {
            if (c.installText) writeFile(installFile, *c.installText);
            std::vector<std::string> arguments;
            if (silent) arguments.push_back("-download");
            for (const std::string& argument : c.arguments)
                arguments.push_back(argument == "<install>" ? installCfg() : argument);
            std::string told = c.told;
            const size_t placeholder = told.find("<install>");
            if (placeholder != std::string::npos) told.replace(placeholder, 9, installFile);
            RecordingPrompts prompts;
            EXPECT_EQ(load(arguments, prompts), c.code) << c.arguments[0];
            if (silent || told.empty()) {
                EXPECT_TRUE(prompts.told.empty()) << c.arguments[0];
                continue;
            }
            ASSERT_EQ(prompts.told.size(), 1u) << c.arguments[0];
            EXPECT_EQ(prompts.told[0].text, told);
            EXPECT_EQ(prompts.told[0].caption, "3073 %s");
        }
    }
}

// A line without "=" in a file: the working configuration takes it (the argument pass lets keys
// without a value in), the export's load refuses it with 313, quietly, so the run ends the same
// way whichever key it is, also for the keys read before that load (INSTALL_SILENT by the
// question "silent?", the switches, MSI_CMDLINE, every key CheckParams looks at).
TEST_F(InstallConfigMergeTest, AKeyWithoutValueInAFileEndsTheLoadQuietly) {
    std::vector<std::string> names{"install_silent", "Install_Silent"};
    for (const KeyDescriptor& descriptor : installKeyDescriptors()) names.push_back(descriptor.name);
    for (const std::string& name : names) {
        for (const char* ending : {"", "\n", "\r\n"}) {
            for (const bool inRuntimeFile : {false, true}) {
                const std::string text = name + ending;
                writeFile(inRuntimeFile ? runtimeFile() : installFile, text);
                RecordingPrompts prompts;
                int code = 0;
                EXPECT_NO_THROW(code = load({installCfg()}, prompts)) << text << " " << inRuntimeFile;
                EXPECT_EQ(code, 313) << text << " " << inRuntimeFile;
                EXPECT_TRUE(prompts.told.empty()) << text << " " << inRuntimeFile;
                std::error_code ignored;
                fs::remove(onHost(runtimeFile()), ignored);
                writeFile(installFile, "");
            }
        }
    }
}

// The question "silent?" on a key without a value (the state the export load then refuses)
// answers as a boolean read does: on. An enumerated value answers by its number.
TEST_F(InstallConfigMergeTest, ABooleanKeyWithoutValueReadsAsOn) {
    for (const char* text : {"INSTALL_SILENT", "INSTALL_SILENT=Disable", "INSTALL_SILENT=1"}) {
        config = make(quiet);
        config->working().allowKeysWithoutValue = true;
        ASSERT_EQ(config->working().loadText(text), 0) << text;
        const bool on = std::string(text) != "INSTALL_SILENT=Disable";
        EXPECT_EQ(config->GetBoolSetting(BoolKey::InstallSilent), on) << text;
        EXPECT_EQ(config->IsSilentInstall(), on) << text;
    }
}

TEST_F(InstallConfigMergeTest, AMalformedLineIsNamedByItsNumber) {
    writeFile(installFile, "EULA=Enable\n# c\n\nSPONSORS=Disable\nFOO=1\n");
    messages.texts[IDS_CONFIG_MALFORMED] = "%s:%s";
    RecordingPrompts prompts;
    EXPECT_EQ(load({installCfg()}, prompts), 313);
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].text, installFile + ":5");
    EXPECT_EQ(config->working().errorLines(), std::vector<unsigned>{4});
}

TEST_F(InstallConfigMergeTest, AMalformedRuntimeFileStopsTheLoad) {
    writeFile(runtimeFile(), "EULA=Enable\nFOO=1\n");
    EXPECT_EQ(load({"/s"}), 313);
}

TEST_F(InstallConfigMergeTest, PrecedenceIsDefaultsRuntimeFileInstallFileCommandLine) {
    writeFile(runtimeFile(), "INSTALL_SILENT=Enable\nAUTO_UPDATE=Disable\nEULA=Enable\nSPONSORS=Disable\n");
    writeFile(installFile, "AUTO_UPDATE=Enable\nEULA=Disable\n");
    ASSERT_EQ(load({installCfg(), "EULA=1"}), 0);
    EXPECT_TRUE(config->IsSilentInstall());          // runtime file over defaults
    EXPECT_EQ(working("AUTO_UPDATE"), "Enable");     // install file over runtime file
    EXPECT_EQ(working("EULA"), "1");                 // command line over install file
    EXPECT_EQ(working("WEB_ANALYTICS"), "Enable");   // defaults stay where nobody spoke
    EXPECT_EQ(working("SPONSORS"), "Disable");
    std::string backup;
    EXPECT_EQ(config->backup().readString("EULA", backup), 0);
    EXPECT_EQ(backup, "Enable");
    EXPECT_FALSE(config->exported().has("INSTALLCFG"));      // not an exported key
    EXPECT_FALSE(config->exported().has("WEB_ANALYTICS"));   // defaults are not exported
    EXPECT_EQ(config->DumpConfig(config->exported(), "x"),
              "|------x--------|\n\nINSTALL_SILENT = Enable\nAUTO_UPDATE = Enable\nSPONSORS = Disable\nEULA = 1\n"
              "|-------------------------------------|\n");
}

TEST_F(InstallConfigMergeTest, KeysAreMatchedWithoutCaseButValuesAreNot) {
    ASSERT_EQ(load({"install_silent=Enable", "web_quor_security_level=VH", "Installdir=C:\\Q"}), 0);
    EXPECT_TRUE(config->IsSilentInstall());
    EXPECT_EQ(config->GetIntSetting(IntKey::WebQuorSecurityLevel), 4);
    EXPECT_EQ(config->GetStringSetting(StringKey::InstallDir), "C:\\Q");
}

// What reaches the package engine: the properties in CMDLINE, the passed-through arguments in
// MSI_CMDLINE, each after the text the administrator gave (the settings format drops the blank
// that closes MSI_CMDLINE).
TEST_F(InstallConfigMergeTest, PackageTextsKeepEveryCharacterAndEveryGivenText) {
    const struct {
        std::vector<std::string> arguments;
        const char* cmdline;
        const char* msiCmdline;
        const char* logFile;
    } cases[] = {
        {{"/s", "/qn", "REBOOT=ReallySuppress", "/lv*", "C:\\log.txt", "/lang=1031"}, "<absent>",
         "/qn REBOOT=ReallySuppress", "C:\\log.txt"},
        {{"/s", "/q", "ADDLOCAL=A,B", "/Qb!"}, "<absent>", "/q ADDLOCAL=A,B /Qb!", ""},
        {{"/s", "INSTALLDIR=C:\\Z\xC3\xBCrich\\Q", "SPONSORS=Disable"},
         "SPONSORS=\"Disable\" INSTALLDIR=\"C:\\Z\xC3\xBCrich\\Q\"", "<absent>", ""},
        {{"/s", "INSTALLDIR=C:\\Q", "STATIC=Enable", "/installmethod=a\"b"},
         "STATIC=\"Enable\" INSTALLDIR=\"C:\\Q\" /installmethod=\"a\"\"b\"", "<absent>", ""},
        {{"/s", "STATIC=1", "CMDLINE=QRT_TEST_PROPERTY=\xC3\xA9t\xC3\xA9"},
         "STATIC=\"1\" QRT_TEST_PROPERTY=\xC3\xA9t\xC3\xA9", "<absent>", ""},
        {{"/s", "CMDLINE=A=\xC3\xBC"}, "A=\xC3\xBC", "<absent>", ""},
        {{"/s", "MSI_CMDLINE=B=\xC3\xB6", "/qn", "REBOOT=ReallySuppress"}, "<absent>",
         "B=\xC3\xB6 /qn REBOOT=ReallySuppress", ""},
        {{"/s", "/qn", "MSI_CMDLINE=B=\xC3\xB6"}, "<absent>", "B=\xC3\xB6 /qn", ""},
        {{"/s", "MSI_CMDLINE=B"}, "<absent>", "B", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(load(c.arguments), 0) << c.arguments[1];
        // The working CMDLINE starts with a blank, the first property's; the check reads past it.
        std::string cmdline = working("CMDLINE");
        if (!cmdline.empty() && cmdline[0] == ' ') cmdline.erase(0, 1);
        EXPECT_EQ(cmdline, c.cmdline) << c.arguments[1];
        EXPECT_EQ(working("MSI_CMDLINE"), c.msiCmdline) << c.arguments[1];
        EXPECT_EQ(config->GetLogFilePath(), c.logFile) << c.arguments[1];
        EXPECT_FALSE(config->HasSetting("/l"));
    }
}

// What the run hands the package install beside the properties: MSI_CMDLINE and CMDLINE as one
// extra text, and the install directory as given, from wherever it came.
TEST_F(InstallConfigMergeTest, TheInstallGetsTheExtraTextsAndTheDirectoryAsGiven) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> installText;
        std::string extra;
        std::string directory;
    } cases[] = {
        {{"/s"}, std::nullopt, "", ""},
        {{"/s", "/qn", "REBOOT=ReallySuppress"}, std::nullopt, "/qn REBOOT=ReallySuppress", ""},
        {{"/s", "/qn", "MSI_CMDLINE=A=\xE6\x97\xA5", "CMDLINE=B=\xC3\xA9"}, std::nullopt,
         "A=\xE6\x97\xA5 /qn B=\xC3\xA9", ""},
        {{"/s", "STATIC=1", "CMDLINE=Q=\"Gr\xC3\xBC\xC3\x9F" "e\""}, std::nullopt,
         " STATIC=\"1\" Q=\"Gr\xC3\xBC\xC3\x9F" "e\"", ""},
        {{"/s", "INSTALLDIR=C:\\Program Files\\\xCE\xA9"}, std::nullopt,
         " INSTALLDIR=\"C:\\Program Files\\\xCE\xA9\"", "C:\\Program Files\\\xCE\xA9"},
        {{"/s", "<install>"}, "INSTALLDIR=C:\\From File\n",
         " INSTALLDIR=\"C:\\From File\" INSTALLCFG=\"C:\\qrt-config-test\\install.cfg\"", "C:\\From File"},
        {{"/s", "<install>", "INSTALLDIR=C:\\Q"}, "INSTALLDIR=C:\\From File\n",
         " INSTALLDIR=\"C:\\Q\" INSTALLCFG=\"C:\\qrt-config-test\\install.cfg\"", "C:\\Q"},
    };
    for (const auto& c : cases) {
        if (c.installText) writeFile(installFile, *c.installText);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "<install>" ? installCfg() : argument);
        ASSERT_EQ(load(arguments), 0) << c.arguments.back();
        EXPECT_EQ(ExtraCommandLine(*config), c.extra) << c.arguments.back();
        EXPECT_EQ(InstallDirectorySetting(*config), c.directory) << c.arguments.back();
    }
}

// The enterprise-only keys name files that must open for reading; the standard edition refuses
// the keys themselves, before any file is asked about.
TEST_F(InstallConfigMergeTest, EnterpriseKeysNameFilesThatOpen) {
    files.readable = {"C:\\u.cfg", "C:\\r.jar"};
    const struct {
        InstallConfigData::Edition edition;
        std::vector<std::string> arguments;
        std::optional<std::string> installText;
        int code;
        std::string told;  // for a load that succeeds: the property CMDLINE holds
    } cases[] = {
        {InstallConfigData::Edition::kEnterprise, {"USAGETRACKER_CFG=C:\\u.cfg"}, std::nullopt, 0,
         "USAGETRACKER_CFG=\"C:\\u.cfg\""},
        {InstallConfigData::Edition::kEnterprise, {"DEPLOYMENT_RULE_SET=C:\\r.jar"}, std::nullopt, 0,
         "DEPLOYMENT_RULE_SET=\"C:\\r.jar\""},
        {InstallConfigData::Edition::kEnterprise, {"<install>"}, "USAGETRACKER_CFG=C:\\u.cfg\n", 0,
         "USAGETRACKER_CFG=\"C:\\u.cfg\""},
        {InstallConfigData::Edition::kEnterprise, {"USAGETRACKER_CFG=C:\\missing.cfg"}, std::nullopt, 307,
         "3081 \"USAGETRACKER_CFG\";"},
        {InstallConfigData::Edition::kEnterprise, {"<install>"}, "DEPLOYMENT_RULE_SET=C:\\u.jar\n", 307,
         "3081 \"DEPLOYMENT_RULE_SET\";"},
        {InstallConfigData::Edition::kStandard, {"USAGETRACKER_CFG=C:\\u.cfg"}, std::nullopt, 3090,
         "3089 \"USAGETRACKER_CFG\";"},
    };
    for (const auto& c : cases) {
        edition = c.edition;
        if (c.installText) writeFile(installFile, *c.installText);
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "<install>" ? installCfg() : argument);
        RecordingPrompts prompts;
        files.asked.clear();
        EXPECT_EQ(load(arguments, prompts), c.code) << c.arguments[0];
        EXPECT_EQ(config->IsInstallerEnterprise(), c.edition == InstallConfigData::Edition::kEnterprise);
        EXPECT_EQ(files.asked.empty(), c.edition == InstallConfigData::Edition::kStandard) << c.arguments[0];
        if (c.code == 0) {
            EXPECT_TRUE(prompts.told.empty()) << c.arguments[0];
            EXPECT_THAT(working("CMDLINE"), HasSubstr(c.told));
            continue;
        }
        ASSERT_EQ(prompts.told.size(), 1u) << c.arguments[0];
        EXPECT_EQ(prompts.told[0].text, c.told);
    }
}

TEST_F(InstallConfigMergeTest, ExportWritesOnlyExportedKeysAndRestoreDeletesThroughTheFiles) {
    ASSERT_EQ(load({"SPONSORS=Disable", "STATIC=Enable"}), 0);
    ASSERT_FALSE(config->backup().equalsOrThrow(config->exported()));
    ASSERT_EQ(config->ExportConfigSettings(config->exported(), false), 0);
    EXPECT_EQ(readFile(runtimeFile()), "SPONSORS=Disable\n");  // the host has no text mode
    config->RestoreRuntimeConfig();
    EXPECT_EQ(files.deleted, std::vector<std::string>{runtimeFile()});
}

TEST_F(InstallConfigMergeTest, RestorePutsThePreviousRuntimeFileBack) {
    writeFile(runtimeFile(), "AUTO_UPDATE=Disable\n");
    ASSERT_EQ(load({"AUTO_UPDATE=Enable"}), 0);
    ASSERT_EQ(config->ExportConfigSettings(config->exported(), false), 0);
    EXPECT_EQ(readFile(runtimeFile()), "AUTO_UPDATE=Enable\n");
    config->RestoreRuntimeConfig();
    EXPECT_EQ(readFile(runtimeFile()), "AUTO_UPDATE=Disable\n");
    EXPECT_TRUE(files.deleted.empty());
}

TEST_F(InstallConfigMergeTest, AnUnchangedConfigurationIsLeftAlone) {
    writeFile(runtimeFile(), "EULA=Enable\n");
    ASSERT_EQ(load({"EULA=Enable"}), 0);
    EXPECT_TRUE(config->backup().equalsOrThrow(config->exported()));
    config->RestoreRuntimeConfig();
    EXPECT_EQ(readFile(runtimeFile()), "EULA=Enable\n");
    EXPECT_TRUE(files.deleted.empty());
}

}  // namespace
