#pragma once

#include <string>
#include <vector>

// The installer's keys and switches: their names, flags and list order.

enum class BoolKey {
    InstallSilent, Static, AutoUpdate, Sponsors, WebQuor, WebAnalytics, Eula, OemUpdate,
    DynamicBaselineOff, NoVerify, RepairMode, LaunchedFromQdk, FamilyUpgrade, RunOnce, Pip,
    ReinstallNoPrompt, NoStartMenu, TestFinalDialog, TestProgressDialog, TestWelcomeDialog,
    TestChangeDialog, TestSetupErrorDialog, TestErrorHelpDialog, TestRetrySplashDialog,
};
enum class IntKey { WebQuorSecurityLevel, Lang, TestConfigFileErrors };
enum class StringKey {
    InstallDir, InstallCfg, InstallDirPubQrt, CountryOverride, InstallUrl, InstallMethod,
    SponsorPref, AddLocal, Reboot, UsageTrackerCfg, DeploymentRuleSet, MsiCmdline, Cmdline,
};

const char* keyName(BoolKey key);
const char* keyName(IntKey key);
const char* keyName(StringKey key);

struct KeyDescriptor {
    enum Flags : unsigned {
        kExported = 1,          // kept in the configuration written back to the runtime file
        kMsiProperty = 2,       // passed to the package inside CMDLINE
        kMsiPassThrough = 4,    // the argument is copied into MSI_CMDLINE as it stands
        kPrefixSwitch = 8,      // matches any argument beginning with the name
        kMustBeReadable = 16,   // names a file that must open for reading
        kMustBePlainText = 32,  // names a file expected to be plain text
        kEnterpriseOnly = 64,   // accepted only by an enterprise installer
    };
    std::string name;
    unsigned flags;

    bool has(Flags flag) const { return (flags & flag) != 0; }
    // The six switches take no value; every other key needs one.
    bool isSwitch() const;
};

// Every key and switch, in the order arguments are matched, checked and logged.
const std::vector<KeyDescriptor>& installKeyDescriptors();

// The first descriptor that an argument such as "/qn" or "install_silent=Enable" matches, or null.
const KeyDescriptor* matchArgument(const std::vector<KeyDescriptor>& descriptors, const std::string& argument);

// Loaded before anything else, into the working configuration only.
extern const char* const kDefaultSettingsText;

// One ` NAME="value"` item of the package's property string; a quote inside the value is
// doubled, the package engine's own escape, so the value arrives as it was given.
std::string msiPropertyItem(const std::string& name, const std::string& value);
