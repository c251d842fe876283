/*
 * Runs whole loads of the install configuration and checks what they leave behind: the return
 * code, the merged working configuration, the exported and backup configurations, the runtime file
 * on disk and the log. Each load merges defaults, runtime file, install file and command line, and
 * later tests go on to export the result and restore the previous runtime file. The fixture
 * deletes the files before and after each test, since a leftover runtime file would feed its
 * values into the next load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Prompts.h"
#include "base/test/RecordingPrompts.h"
#include "config/InstallConfigData.h"
#include "settings/Exception.h"
#include "system/test/LogTail.h"

// Runs in a throw-away Wine prefix: the runtime configuration file lives at a fixed place.
namespace {

// Configuration errors are only logged here.
Prompts& quietPrompts() {
    // One object for the whole process, so the reference handed to each configuration outlives the
    // configuration.
    static SilentPrompts quiet;
    return quiet;
}

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The path is the same for every test, so two runs at once in one Wine prefix would overwrite and
// delete each other's file.
fs::path runtimeFile() { return fs::path(L"C:\\ProgramData\\Ostrane\\Quor\\quor.settings.cfg"); }

// Binary mode keeps the line ends as the test spells them, which matters where "\n" and "\r\n" are
// told apart. The stream is a temporary, so the file is closed and complete before the caller
// starts a load.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads in binary so that "\r\n" stays visible to the comparison. A file that cannot be opened
// gives an empty string, the same as an empty file, so a test for absence has to ask the file
// system instead.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


// The messages this process added to the log since `log` was made (other tests may write the
// same file meanwhile), one entry per record (a record of several lines whole), with its level;
// the catch-block records of the library are counted apart.
struct LoggedMessages {
    std::vector<std::string> messages;
    int caught = 0;
};
// Goes through the log line by line with two flags. A line starting with '[' opens a record and
// decides whose it is, a line starting with a tab begins its message, and other lines continue
// that message. So "\ta", "" and "b" come back as "a\n\nb". This holds as long as no continuation
// line itself starts with '[' or a tab.
LoggedMessages loggedMessages(const LogTail& log) {
    LoggedMessages logged;
    std::istringstream lines(log.text());
    std::string line;
    // The bracket before and the comma after the number make the match exact: process 12 does not
    // take the records of process 123.
    const std::string ours = "(PID: " + std::to_string(GetCurrentProcessId()) + ",";
    bool oursRecord = false;
    bool inRecord = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            oursRecord = line.find(ours) != std::string::npos;
            // Until the tab line comes, nothing may be appended: the last message in the list
            // still belongs to an earlier record, or the list is empty.
            inRecord = false;
        } else if (!oursRecord) {
            continue;
        } else if (!line.empty() && line[0] == '\t') {
            const std::string message = line.substr(1);
            // A record of the library's catch block leaves the flag false, so its further lines
            // are dropped instead of being glued to the message before it.
            inRecord = message.find("Exception with message") == std::string::npos;
            if (inRecord) logged.messages.push_back(message);
            else ++logged.caught;
        } else if (inRecord) {
            // The line break that getline removed is put back. A message that itself ends in "\n"
            // is followed by an empty line in the log, and that line restores its final break.
            logged.messages.back() += "\n" + line;
        }
    }
    return logged;
}

// Google Test makes a new fixture for each test, so `config` starts unloaded every time. Tests
// that need several loads build a fresh object for each, so that nothing of an earlier load can
// influence the next.
class InstallConfigDataTest : public ::testing::Test {
protected:
    void SetUp() override { cleanUp(); }
    void TearDown() override { cleanUp(); }
    // The error codes are ignored because the files are often not there, and the overloads taking
    // one report that without throwing. It removes the install file along with its folder, so a
    // test that calls it midway has to write that file again.
    static void cleanUp() {
        std::error_code ignored;
        fs::remove(runtimeFile(), ignored);
        fs::remove_all("C:\\qrt-config-test", ignored);
    }

    // Arguments after the program path.
    int load(std::vector<std::string> arguments) {
        // The load expects the program path as the first element. The vector is taken by value, so
        // the insertion does not touch the caller's list.
        arguments.insert(arguments.begin(), "C:\\qrtoffline.exe");
        return config.LoadConfigSettings(arguments);
    }
    // Any non-zero code from the read becomes "<absent>", which keeps a missing key apart from one
    // whose value is empty.
    std::string working(const char* key) {
        std::string value;
        return config.working().readString(key, value) == 0 ? value : "<absent>";
    }

    // Built before SetUp runs, and therefore before the clean-up.
    InstallConfigData config{GetModuleHandleW(nullptr), quietPrompts()};
};

// The defaults reach the working configuration alone: the export stays empty, and so does the
// backup when there is no runtime file, which is why the two compare equal. An absent key gives
// false from HasSetting, but GetStringSetting throws for it.
TEST_F(InstallConfigDataTest, NoArgumentsAndNoRuntimeFileGiveTheDefaults) {
    ASSERT_EQ(load({}), 0);
    EXPECT_EQ(working("INSTALL_SILENT"), "Disable");
    EXPECT_EQ(working("AUTO_UPDATE"), "Enable");
    EXPECT_FALSE(config.GetBoolSetting(BoolKey::Static));
    EXPECT_TRUE(config.GetBoolSetting(BoolKey::WebAnalytics));
    EXPECT_FALSE(config.IsSilentInstall());
    EXPECT_FALSE(config.HasSetting(BoolKey::NoVerify));
    EXPECT_TRUE(config.exported().isEmptyOrThrow());
    EXPECT_TRUE(config.backup().equalsOrThrow(config.exported()));
    EXPECT_THROW(config.GetStringSetting(StringKey::InstallDir), settings::Exception);
    EXPECT_EQ(config.DumpConfig(config.exported(), "x"), "|------x--------|\n\n|-------------------------------------|\n");
}

// "/qn" and "REBOOT=ReallySuppress" are passed through, joined by a space in MSI_CMDLINE, and can
// still be asked for one by one, "/qn" under the key "/q". "/lv*" takes the next argument as the
// log path, and neither of them ends up in MSI_CMDLINE or under "/l".
TEST_F(InstallConfigDataTest, SwitchesAndPassThroughArguments) {
    ASSERT_EQ(load({"/s", "/qn", "REBOOT=ReallySuppress", "/lv*", "C:\\log.txt", "/lang=1031"}), 0);
    EXPECT_TRUE(config.IsSilentInstall());
    EXPECT_EQ(working("MSI_CMDLINE"), "/qn REBOOT=ReallySuppress");
    EXPECT_TRUE(config.HasSetting("/q"));
    EXPECT_EQ(working("REBOOT"), "ReallySuppress");
    EXPECT_EQ(config.GetLogFilePath(), "C:\\log.txt");
    EXPECT_FALSE(config.HasSetting("/l"));
    EXPECT_EQ(config.GetIntSetting(IntKey::Lang), 1031);
}

// Each case breaks one rule: switches are matched with case ("/S" is not "/s"), "/l" needs a path
// after it, values are matched with case, the key must be known and have a value, and the value
// must fit its key. A bare file name for INSTALLCFG is refused here as malformed, while a full
// path to a missing file gives 304 in a later test.
TEST_F(InstallConfigDataTest, BadArgumentsFailWith313) {
    // "-download" keeps each run silent without being what the case is about.
    const std::vector<std::vector<std::string>> cases = {
        {"-download", "/S"},
        {"-download", "/l"},
        {"-download", "INSTALL_SILENT=enable"},
        {"-download", "FOO=1"},
        {"-download", "STATIC"},
        {"-download", "INSTALLCFG=cfg.txt"},
        {"-download", "WEB_QUOR_SECURITY_LEVEL=5"},
        {"-download", "/lang=abc"},
    };
    for (const auto& arguments : cases) {
        InstallConfigData fresh(GetModuleHandleW(nullptr), quietPrompts());
        std::vector<std::string> all = arguments;
        all.insert(all.begin(), "C:\\qrtoffline.exe");
        EXPECT_EQ(fresh.LoadConfigSettings(all), 313) << arguments.back();
    }
}

// The level is given as "VH" and read back as the number 4, so GetIntSetting sees the mapped value
// and not the text. The folder keeps its spelling, though its key was written in mixed case.
TEST_F(InstallConfigDataTest, KeysAreMatchedWithoutCaseButValuesAreNot) {
    ASSERT_EQ(load({"install_silent=Enable", "web_quor_security_level=VH", "Installdir=C:\\Q"}), 0);
    EXPECT_TRUE(config.IsSilentInstall());
    EXPECT_EQ(config.GetIntSetting(IntKey::WebQuorSecurityLevel), 4);
    EXPECT_EQ(config.GetStringSetting(StringKey::InstallDir), "C:\\Q");
}

// The second load names a file that this test does not create either, yet it ends with 3090 and
// not 304: outside the enterprise edition the key itself is refused before a missing file could
// matter.
TEST_F(InstallConfigDataTest, MissingFilesAndEnterpriseKeys) {
    EXPECT_EQ(load({"/s", "INSTALLCFG=C:\\missing.cfg"}), 304);
    InstallConfigData enterprise(GetModuleHandleW(nullptr), quietPrompts());
    EXPECT_EQ(enterprise.LoadConfigSettings({"x", "/s", "USAGETRACKER_CFG=C:\\u.cfg"}), 3090);
    EXPECT_FALSE(enterprise.IsInstallerEnterprise());
}

// The override is stored as the machine's country and named in the report as it stands: only
// two ASCII letters are a country. An empty value (a deployment script's unset variable) is no
// override and is accepted. Anything else is a wrong value, refused with the switches' message,
// from the command line as from a file.
TEST_F(InstallConfigDataTest, ACountryOverrideIsTwoLettersOrRefused) {
    // "\xC3\xA9" is one character but two bytes, so a check of the length alone would accept it.
    // "@[" and "`{" are the ASCII neighbours just outside A to Z and a to z, which catch a range
    // that is one too wide.
    const struct {
        std::string value;
        bool accepted;
    } cases[] = {
        {"DE", true}, {"ch", true}, {"", true}, {"D", false}, {"DEU", false}, {"1A", false}, {"<b", false},
        {"D ", false}, {"\xC3\xA9", false}, {"D\xC3\xA9", false}, {"@[", false}, {"`{", false},
    };
    for (const auto& c : cases) {
        // The same line goes once directly on the command line and once through the install file.
        // The file is written in both rounds, but the first does not name it, so it has no effect
        // there.
        for (const bool fromFile : {false, true}) {
            const std::string line = "COUNTRYOVERRIDE=" + c.value;
            writeFile("C:\\qrt-config-test\\install.cfg", line + "\n");
            const std::string argument = fromFile ? "INSTALLCFG=C:\\qrt-config-test\\install.cfg" : line;
            RecordingPrompts prompts;
            InstallConfigData fresh(GetModuleHandleW(nullptr), prompts);
            const int code = fresh.LoadConfigSettings({"C:\\qrtoffline.exe", argument});
            if (c.accepted) {
                EXPECT_EQ(code, 0) << argument;
                EXPECT_EQ(fresh.GetStringSetting(StringKey::CountryOverride), c.value) << argument;
                EXPECT_TRUE(prompts.told.empty()) << argument;
                continue;
            }
            // A wrong country gives 3090, the code for bad switches, and not the 313 of a
            // malformed line. The user is told exactly once, and the message must name the key.
            EXPECT_EQ(code, 3090) << argument;
            ASSERT_EQ(prompts.told.size(), 1u) << argument;
            EXPECT_THAT(prompts.told[0].text, HasSubstr("switches:\n\"COUNTRYOVERRIDE\";")) << argument;
        }
    }
}

// The recorded line number counts from zero and includes comments and blank lines: FOO is the
// fifth line, so the entry is 4. The error report adds one when it shows the number.
TEST_F(InstallConfigDataTest, MalformedInstallFileStopsTheLoad) {
    writeFile("C:\\qrt-config-test\\install.cfg", "EULA=Enable\n# c\n\nSPONSORS=Disable\nFOO=1\n");
    EXPECT_EQ(load({"/s", "INSTALLCFG=C:\\qrt-config-test\\install.cfg"}), 313);
    EXPECT_EQ(config.working().errorLines(), std::vector<unsigned>{4});
}

// A malformed install file gives the same 313, so the log line is what shows that the runtime file
// was the cause. The log tail is made before the load because it gives only what is added after
// that.
TEST_F(InstallConfigDataTest, MalformedRuntimeFileStopsTheLoadAndIsLogged) {
    writeFile(runtimeFile(), "EULA=Enable\nFOO=1\n");
    LogTail log;
    EXPECT_EQ(load({"/s"}), 313);
    EXPECT_THAT(log.text(), HasSubstr("Runtime configuration file import failed with 313"));
}

// INSTALL_SILENT is read before the export load refuses the line.
TEST_F(InstallConfigDataTest, KeyWithoutValueInTheInstallFileFailsTheExportLoadQuietly) {
    // The bare key is tried without a line end, with "\n" and with "\r\n", since each ends the key
    // differently for the parser. The failure has to arrive as a return code: an exception would
    // leave `code` at 0 and fail the second check as well.
    for (const char* text : {"STATIC\n", "INSTALL_SILENT", "INSTALL_SILENT\n", "INSTALL_SILENT\r\n"}) {
        writeFile("C:\\qrt-config-test\\install.cfg", text);
        InstallConfigData fresh{GetModuleHandleW(nullptr), quietPrompts()};
        int code = 0;
        const std::vector<std::string> arguments{"C:\\qrtoffline.exe", "INSTALLCFG=C:\\qrt-config-test\\install.cfg"};
        EXPECT_NO_THROW(code = fresh.LoadConfigSettings(arguments)) << text;
        EXPECT_EQ(code, 313) << text;
    }
}

// EULA goes through all four layers: Disable by default, Enable from the runtime file, Disable
// from the install file and finally 1 from the command line. The other keys each stop at an
// earlier layer, so a swapped order would show in at least one of them.
TEST_F(InstallConfigDataTest, PrecedenceIsDefaultsRuntimeFileInstallFileCommandLine) {
    writeFile(runtimeFile(), "INSTALL_SILENT=Enable\nAUTO_UPDATE=Disable\nEULA=Enable\nSPONSORS=Disable\n");
    writeFile("C:\\qrt-config-test\\install.cfg", "AUTO_UPDATE=Enable\nEULA=Disable\n");
    ASSERT_EQ(load({"INSTALLCFG=C:\\qrt-config-test\\install.cfg", "EULA=1"}), 0);
    EXPECT_TRUE(config.IsSilentInstall());                       // runtime file over defaults
    EXPECT_EQ(working("AUTO_UPDATE"), "Enable");                 // install file over runtime file
    EXPECT_EQ(working("EULA"), "1");                             // command line over install file
    EXPECT_EQ(working("WEB_ANALYTICS"), "Enable");               // defaults stay where nobody spoke
    // The backup takes the runtime file alone, so it still has "Enable" where the working
    // configuration has "1". RestoreRuntimeConfig depends on that.
    std::string backup;
    EXPECT_EQ(config.backup().readString("EULA", backup), 0);
    EXPECT_EQ(backup, "Enable");
    EXPECT_FALSE(config.exported().has("INSTALLCFG"));           // not an exported key
    EXPECT_FALSE(config.exported().has("WEB_ANALYTICS"));        // defaults are not exported
}

// Each property is written as KEY="value", separated by spaces, with a quote inside a value
// doubled: a"b becomes "a""b". INSTALLDIR is given first but comes out after STATIC, and the "/s"
// switch is not passed on.
TEST_F(InstallConfigDataTest, PackagePropertiesFromTheExportConfiguration) {
    ASSERT_EQ(load({"/s", "INSTALLDIR=C:\\Q", "STATIC=Enable", "/installmethod=a\"b"}), 0);
    // Key-table order: the enumerated keys come first.
    EXPECT_EQ(working("CMDLINE"), "STATIC=\"Enable\" INSTALLDIR=\"C:\\Q\" /installmethod=\"a\"\"b\"");
}

// Values reach the package's texts as the administrator wrote them, UTF-8 inside, whatever
// other keys come with them.
TEST_F(InstallConfigDataTest, PackageTextsKeepEveryCharacterAndEveryGivenText) {
    // The two given texts are placed differently: a CMDLINE comes after the generated properties,
    // while an MSI_CMDLINE comes before the passed-through arguments, even when it was given after
    // them. Only the first '=' splits key from value, so "CMDLINE=A=..." keeps "A=..." whole.
    // Literals are broken before a letter such as "e" because a hex escape would otherwise swallow
    // it as another digit.
    const struct {
        std::vector<std::string> arguments;
        const char* cmdline;
        const char* msiCmdline;
    } cases[] = {
        {{"/s", "INSTALLDIR=C:\\Z\xC3\xBCrich\\Q", "SPONSORS=Disable"},
         "SPONSORS=\"Disable\" INSTALLDIR=\"C:\\Z\xC3\xBCrich\\Q\"", "<absent>"},
        {{"/s", "/installmethod=Gr\xC3\xBC\xC3\x9F" "e \"\xE2\x82\xAC\" \xE6\x97\xA5"},
         "/installmethod=\"Gr\xC3\xBC\xC3\x9F" "e \"\"\xE2\x82\xAC\"\" \xE6\x97\xA5\"", "<absent>"},
        // A CMDLINE of the administrator's follows the properties instead of giving way to them.
        {{"/s", "STATIC=1", "CMDLINE=QRT_TEST_PROPERTY=\xC3\xA9t\xC3\xA9"},
         "STATIC=\"1\" QRT_TEST_PROPERTY=\xC3\xA9t\xC3\xA9", "<absent>"},
        {{"/s", "CMDLINE=A=\xC3\xBC"}, "A=\xC3\xBC", "<absent>"},
        // So does an MSI_CMDLINE given beside arguments that are passed through.
        {{"/s", "MSI_CMDLINE=B=\xC3\xB6", "/qn", "REBOOT=ReallySuppress"}, "<absent>",
         "B=\xC3\xB6 /qn REBOOT=ReallySuppress"},
        {{"/s", "/qn", "MSI_CMDLINE=B=\xC3\xB6"}, "<absent>", "B=\xC3\xB6 /qn"},
    };
    for (const auto& c : cases) {
        InstallConfigData fresh(GetModuleHandleW(nullptr), quietPrompts());
        std::vector<std::string> all = c.arguments;
        all.insert(all.begin(), "C:\\qrtoffline.exe");
        // Index 2 is the second argument after the program path; every case has at least two, so
        // the index is valid.
        ASSERT_EQ(fresh.LoadConfigSettings(all), 0) << all[2];
        std::string value;
        EXPECT_EQ(fresh.working().readString("CMDLINE", value) == 0 ? value : "<absent>", c.cmdline) << all[2];
        EXPECT_EQ(fresh.working().readString("MSI_CMDLINE", value) == 0 ? value : "<absent>", c.msiCmdline) << all[2];
    }
}

// The settings format checks UTF-8 structure only: such a value from a file would reach the
// engine empty or cut short, so the load fails naming the key.
TEST_F(InstallConfigDataTest, ValuesThePackageCannotTakeFailTheLoad) {
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"/installmethod", "a\xED\xA0\x80"},         // an encoded surrogate
        {"CMDLINE", "X=\xF8\x88\x80\x80\x80"},       // a five-byte form
    };
    // The values come through the install file. The result is 3090 and not 313, so the file itself
    // is read as well formed and the refusal comes from the check of what the package can take.
    for (const auto& c : cases) {
        writeFile("C:\\qrt-config-test\\install.cfg", std::string(c.key) + "=" + c.value + "\n");
        InstallConfigData fresh(GetModuleHandleW(nullptr), quietPrompts());
        LogTail log;
        EXPECT_EQ(fresh.LoadConfigSettings({"x", "/s", "INSTALLCFG=C:\\qrt-config-test\\install.cfg"}), 3090) << c.key;
        EXPECT_THAT(log.text(), HasSubstr(std::string("The value of ") + c.key + " cannot be passed to the package"));
    }
}

// STATIC is accepted and used for this run but does not belong to the exported keys, so the file
// holds SPONSORS alone, with "\r\n" line ends.
TEST_F(InstallConfigDataTest, ExportWritesOnlyExportedKeysAndRestoreRemovesIt) {
    ASSERT_EQ(load({"SPONSORS=Disable", "STATIC=Enable"}), 0);
    // Restoring does nothing when backup and export are equal, so the test first makes sure that
    // they differ.
    ASSERT_FALSE(config.backup().equalsOrThrow(config.exported()));
    ASSERT_EQ(config.ExportConfigSettings(config.exported(), false), 0);
    EXPECT_EQ(readFile(runtimeFile()), "SPONSORS=Disable\r\n");
    // There was no runtime file before the load and the backup is empty, so restoring means
    // deleting the file that the export made.
    config.RestoreRuntimeConfig();
    EXPECT_FALSE(fs::exists(runtimeFile()));
}

TEST_F(InstallConfigDataTest, RestorePutsThePreviousRuntimeFileBack) {
    writeFile(runtimeFile(), "AUTO_UPDATE=Disable\n");
    ASSERT_EQ(load({"AUTO_UPDATE=Enable"}), 0);
    ASSERT_EQ(config.ExportConfigSettings(config.exported(), false), 0);
    EXPECT_EQ(readFile(runtimeFile()), "AUTO_UPDATE=Enable\r\n");
    config.RestoreRuntimeConfig();
    // The restored file is written anew from the backup configuration and is not a byte copy: the
    // original ended in "\n", this one ends in "\r\n".
    EXPECT_EQ(readFile(runtimeFile()), "AUTO_UPDATE=Disable\r\n");
}

// The unchanged "\n" is the proof that nothing was written, since a rewrite would have left "\r\n"
// as in the test above.
TEST_F(InstallConfigDataTest, UnchangedConfigurationIsLeftAlone) {
    writeFile(runtimeFile(), "EULA=Enable\n");
    ASSERT_EQ(load({"EULA=Enable"}), 0);
    EXPECT_TRUE(config.backup().equalsOrThrow(config.exported()));
    config.RestoreRuntimeConfig();
    EXPECT_EQ(readFile(runtimeFile()), "EULA=Enable\n");
}

// What a load logs, line for line, in its order; a missing runtime file is looked for once per
// load however many configurations take it.
TEST_F(InstallConfigDataTest, ALoadLogsEachStepInItsOrder) {
    // The file is imported three times in a load, for the working configuration, the backup and
    // the export, and each import logs this line, although the disk is asked only once.
    const std::string noFile =
        "INFO: Runtime configuration file doesn't exist. It will be created later by settings_api.";
    const std::string runtimeImport = "INFO: ...Importing runtime configuration file...";
    const std::string runtimePath =
        "INFO: Runtime config file path is C:\\ProgramData\\Ostrane\\Quor\\quor.settings.cfg";
    const std::string frameEnd = "|-------------------------------------|\n";
    // The first case has neither file, so backup and export are empty and no CMDLINE is made. In
    // the second, the early dump still shows EULA = Disable because it is taken before the runtime
    // file is read; the working dump has Enable from that file and SPONSORS = Disable from the
    // install file. INSTALLCFG goes into CMDLINE but not into the export.
    struct Case {
        const char* runtimeText;  // null: no runtime file
        std::vector<std::string> arguments;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr,
         {"/s"},
         {"INFO: -->Loading Important args...", "INFO: ...Importing command line arguments",
          "INFO: |------Important args config (TMP)--------|\n\nINSTALL_SILENT = Disable\nSTATIC = Disable\n"
          "AUTO_UPDATE = Enable\nSPONSORS = Enable\nWEB_ANALYTICS = Enable\nEULA = Disable\nOEMUPDATE = Disable\n"
          "/s = 1\n" + frameEnd, "INFO: -->Loading Config...",
          runtimeImport, runtimePath, noFile, "INFO: ...Importing command line arguments", "INFO: -->Saving backup...",
          runtimeImport, runtimePath, noFile, "INFO: |------Config to backup--------|\n\n" + frameEnd,
          "INFO: -->Loading export config...", runtimeImport, runtimePath, noFile,
          "INFO: ...Importing command line arguments", "INFO: -->Adding CMDLINE to config...",
          "INFO: -->Normalizing Export...", "INFO: |------Config to export--------|\n\n" + frameEnd,
          "INFO: |------!!!!Working config!!!!--------|\n\nINSTALL_SILENT = Disable\nSTATIC = Disable\n"
          "AUTO_UPDATE = Enable\nSPONSORS = Enable\nWEB_ANALYTICS = Enable\nEULA = Disable\nOEMUPDATE = Disable\n"
          "/s = 1\n" + frameEnd}},
        {"EULA=Enable\n",
         {"INSTALLCFG=C:\\qrt-config-test\\install.cfg"},
         {"INFO: -->Loading Important args...", "INFO: ...Importing command line arguments",
          "INFO: |------Important args config (TMP)--------|\n\nINSTALL_SILENT = Disable\nSTATIC = Disable\n"
          "AUTO_UPDATE = Enable\nSPONSORS = Enable\nWEB_ANALYTICS = Enable\nEULA = Disable\nOEMUPDATE = Disable\n"
          "INSTALLCFG = C:\\qrt-config-test\\install.cfg\n" + frameEnd,
          "INFO: Path to the install configuration file is set to C:\\qrt-config-test\\install.cfg",
          "INFO: -->Loading Config...", runtimeImport, runtimePath, "INFO: ...Importing Install Configuration file",
          "INFO: ...Importing command line arguments", "INFO: -->Saving backup...", runtimeImport, runtimePath,
          "INFO: |------Config to backup--------|\n\nEULA = Enable\n" + frameEnd, "INFO: -->Loading export config...",
          runtimeImport, runtimePath, "INFO: ...Importing Install Configuration file",
          "INFO: ...Importing command line arguments", "INFO: -->Adding CMDLINE to config...",
          "INFO: -->Normalizing Export...",
          "INFO: |------Config to export--------|\n\nSPONSORS = Disable\nEULA = Enable\n" + frameEnd,
          "INFO: |------!!!!Working config!!!!--------|\n\nINSTALL_SILENT = Disable\nSTATIC = Disable\n"
          "AUTO_UPDATE = Enable\nSPONSORS = Disable\nWEB_ANALYTICS = Enable\nEULA = Enable\nOEMUPDATE = Disable\n"
          "INSTALLCFG = C:\\qrt-config-test\\install.cfg\n"
          "CMDLINE = SPONSORS=\"Disable\" EULA=\"Enable\" INSTALLCFG=\"C:\\qrt-config-test\\install.cfg\"\n" +
              frameEnd}},
    };
    writeFile("C:\\qrt-config-test\\install.cfg", "SPONSORS=Disable\n");
    for (const Case& c : cases) {
        // This has to come before the writes, since it deletes the install file too. It also
        // removes whatever runtime file the previous case left, so that a case with a null text
        // really starts without one.
        cleanUp();
        writeFile("C:\\qrt-config-test\\install.cfg", "SPONSORS=Disable\n");
        if (c.runtimeText) writeFile(runtimeFile(), c.runtimeText);
        InstallConfigData fresh{GetModuleHandleW(nullptr), quietPrompts()};
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), "C:\\qrtoffline.exe");
        // Made right before the load, so that anything logged while the configuration was
        // constructed stays out of the comparison.
        const LogTail log;
        ASSERT_EQ(fresh.LoadConfigSettings(arguments), 0);
        const LoggedMessages logged = loggedMessages(log);
        EXPECT_EQ(logged.messages, c.expected) << arguments[1];
        // The one look for a missing file raises inside the library, which logs it.
        EXPECT_EQ(logged.caught, c.runtimeText ? 0 : 1) << arguments[1];
    }
}

}  // namespace
