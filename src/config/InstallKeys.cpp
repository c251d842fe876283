/*
 * Ties each installer key to its spelling, its flags and its command-line form. Enum keys get
 * their names from arrays indexed by enum value, while flags sit in a separate descriptor list, so
 * a new key must be spelled alike in both. matchArgument walks that list in order and asks
 * isSwitch, which consults a third list, whether an entry may carry a value.
 */
#include "InstallKeys.h"

#include <cctype>

#include "base/Tstrings.h"

namespace {

// keyName indexes this array with the enum value, unchecked, so the order must follow BoolKey
// exactly; a name inserted on one side only shifts every later key. The int and string arrays
// follow their enums likewise.
const char* const kBoolKeys[] = {
    "INSTALL_SILENT", "STATIC", "AUTO_UPDATE", "SPONSORS", "WEB_QUOR", "WEB_ANALYTICS", "EULA", "OEMUPDATE",
    "DYNAMICBASELINEOFF", "NO_VERIFY", "REPAIRMODE", "LAUNCHEDFROMQDK", "FAMILYUPGRADE", "RUNONCE", "PIP",
    "REINSTALL_NO_PROMPT", "NOSTARTMENU", "TEST_FINAL_DIALOG", "TEST_PROGRESS_DIALOG", "TEST_WELCOME_DIALOG",
    "TEST_CHANGE_DIALOG", "TEST_SETUPERROR_DIALOG", "TEST_ERRORHELP_DIALOG", "TEST_RETRYSPLASH_DIALOG",
};
const char* const kIntKeys[] = {"WEB_QUOR_SECURITY_LEVEL", "/lang", "TEST_CONFIG_FILE_ERRORS"};
const char* const kStringKeys[] = {
    "INSTALLDIR", "INSTALLCFG", "/INSTALLDIRPUBQRT", "COUNTRYOVERRIDE", "/installurl", "/installmethod",
    "SPONSORPREF", "ADDLOCAL", "REBOOT", "USAGETRACKER_CFG", "DEPLOYMENT_RULE_SET", "MSI_CMDLINE", "CMDLINE",
};
// A switch in the descriptor table but not here would count as a key needing a value, and its bare
// form would stop matching.
const char* const kSwitches[] = {"/s", "/h", "-download", "-no_override", "/q", "/l"};

// Folds A to Z only, independent of the locale; the bytes of multi-byte UTF-8 characters lie
// outside that range and pass unchanged.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<KeyDescriptor> buildDescriptors() {
    using D = KeyDescriptor;
    const unsigned exportedProperty = D::kExported | D::kMsiProperty;
    return {
        {"INSTALL_SILENT", exportedProperty},
        {"STATIC", D::kMsiProperty},
        {"AUTO_UPDATE", exportedProperty},
        {"SPONSORS", exportedProperty},
        {"WEB_QUOR", D::kMsiProperty},
        {"WEB_ANALYTICS", exportedProperty},
        {"EULA", exportedProperty},
        {"OEMUPDATE", D::kMsiProperty},
        {"DYNAMICBASELINEOFF", 0},
        {"NO_VERIFY", 0},
        {"REPAIRMODE", D::kMsiProperty},
        {"LAUNCHEDFROMQDK", 0},
        {"FAMILYUPGRADE", 0},
        {"RUNONCE", 0},
        {"PIP", D::kMsiProperty},
        {"REINSTALL_NO_PROMPT", D::kMsiProperty},
        {"TEST_FINAL_DIALOG", 0},
        {"TEST_PROGRESS_DIALOG", 0},
        {"TEST_WELCOME_DIALOG", 0},
        {"TEST_CHANGE_DIALOG", 0},
        {"TEST_SETUPERROR_DIALOG", 0},
        {"TEST_ERRORHELP_DIALOG", 0},
        {"TEST_RETRYSPLASH_DIALOG", 0},
        {"NOSTARTMENU", D::kMsiProperty},
        {"INSTALLDIR", D::kMsiProperty},
        {"/INSTALLDIRPUBQRT", D::kMsiProperty},
        {"INSTALLCFG", D::kMsiProperty},
        {"COUNTRYOVERRIDE", 0},
        {"/installurl", 0},
        {"/installmethod", D::kMsiProperty},
        {"SPONSORPREF", 0},
        {"ADDLOCAL", D::kMsiPassThrough},
        {"REBOOT", D::kMsiPassThrough},
        {"USAGETRACKER_CFG", D::kMsiProperty | D::kMustBeReadable | D::kMustBePlainText | D::kEnterpriseOnly},
        {"DEPLOYMENT_RULE_SET", D::kMsiProperty | D::kMustBeReadable | D::kEnterpriseOnly},
        {"MSI_CMDLINE", 0},
        {"CMDLINE", 0},
        {"WEB_QUOR_SECURITY_LEVEL", D::kMsiProperty},
        {"/lang", 0},
        {"TEST_CONFIG_FILE_ERRORS", 0},
        {"/s", 0},
        {"/h", 0},
        {"-download", 0},
        {"-no_override", 0},
        {"/q", D::kMsiPassThrough | D::kPrefixSwitch},
        {"/l", D::kMsiPassThrough | D::kPrefixSwitch},
    };
}

}  // namespace

const char* keyName(BoolKey key) { return kBoolKeys[static_cast<int>(key)]; }
const char* keyName(IntKey key) { return kIntKeys[static_cast<int>(key)]; }
const char* keyName(StringKey key) { return kStringKeys[static_cast<int>(key)]; }

bool KeyDescriptor::isSwitch() const {
    for (const char* name : kSwitches)
        if (this->name == name) return true;
    return false;
}

const std::vector<KeyDescriptor>& installKeyDescriptors() {
    // Built on the first call and kept until exit, so references to the list and pointers returned
    // by matchArgument into it stay valid.
    static const std::vector<KeyDescriptor> descriptors = buildDescriptors();
    return descriptors;
}

const KeyDescriptor* matchArgument(const std::vector<KeyDescriptor>& descriptors, const std::string& argument) {
    // The first separator ends the name, so in "INSTALLDIR=C:\Q" the colon belongs to the value.
    // Without a separator, substr(0, npos) takes the whole argument.
    const size_t separator = argument.find_first_of("=:");
    const bool hasValue = separator != std::string::npos;
    const std::string name = asciiLower(argument.substr(0, separator));
    for (const KeyDescriptor& descriptor : descriptors) {
        // Skips switches when the argument has a value and keys when it has none. This keeps
        // "/lang=1031" away from the prefix switch "/l".
        if (descriptor.isSwitch() == hasValue) continue;
        const std::string wanted = asciiLower(descriptor.name);
        // A prefix switch compares only its own length: "/qn" matches "/q" on two characters. An
        // argument shorter than the name cannot match.
        const bool matches = descriptor.has(KeyDescriptor::kPrefixSwitch) ? name.compare(0, wanted.size(), wanted) == 0
                                                                          : name == wanted;
        if (matches) return &descriptor;
    }
    return nullptr;
}

const char* const kDefaultSettingsText =
    "INSTALL_SILENT=Disable\nSTATIC=Disable\nAUTO_UPDATE=Enable\nWEB_ANALYTICS=Enable\nEULA=Disable\n"
    "SPONSORS=Enable\nOEMUPDATE=Disable\n";

std::string msiPropertyItem(const std::string& name, const std::string& value) {
    // The leading space lets items be appended one after another without a separator.
    return " " + name + "=\"" + tstrings::replaceAll(value, "\"", "\"\"") + "\"";
}
