/*
 * Collects the registry values for the default browser rule and passes them to defaultBrowserCode,
 * which makes the decision. Each read keeps a missing key apart from a failure, because the rule
 * treats them differently.
 */
#include "metrics/DefaultBrowserCode.h"

#include <windows.h>

#include "registry/RegKey.h"
#include "system/SysInfo.h"

namespace {

const char* const kUserChoiceKey = "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
// Windows Vista and later.
const int kFirstVistaOsIndex = 2;

// A missing key, a key that opens but a value that cannot be read, or the value.
RegistryLookup lookUp(const RegKey& root, const std::string& path, const std::string& name) {
    RegistryLookup lookup;
    RegKey key;
    const LSTATUS opened = RegKey::tryOpen(root, path, KEY_READ, key);
    if (opened != ERROR_SUCCESS) {
        // Only "file not found" means a missing key. Other errors, such as denied access, are
        // failures, which the rule reports as 0 for the user's choice.
        lookup.outcome = opened == ERROR_FILE_NOT_FOUND ? RegistryLookup::kMissingKey : RegistryLookup::kFailed;
        return lookup;
    }
    // The key exists at this point, so an unreadable value is a failure: a UserChoice key without
    // a readable Progid gives 0, not the classic rule.
    lookup.outcome =
        key.tryReadString(name, lookup.value) == ERROR_SUCCESS ? RegistryLookup::kFound : RegistryLookup::kFailed;
    return lookup;
}

}  // namespace

int DefaultBrowserCode() {
    const bool vista = SysInfo::getOsIndex() >= kFirstVistaOsIndex;
    RegKey user;
    // Without the user's hive the choice is unknown, so the answer is the same 0 as for a failed
    // read.
    if (vista && RegKey::tryOpenCurrentUser(KEY_READ, user) != ERROR_SUCCESS) return 0;
    // Before Vista the lookup keeps its initial kMissingKey; the rule does not look at it then.
    const RegistryLookup userChoice = vista ? lookUp(user, kUserChoiceKey, "Progid") : RegistryLookup();
    // The empty name selects the key's default value.
    const RegistryLookup command = lookUp(RegKey::hkcr(), "http\\shell\\open\\command", "");
    const RegistryLookup dde = lookUp(RegKey::hkcr(), "http\\shell\\open\\ddeexec\\Application", "");
    return defaultBrowserCode(vista, userChoice, command, dde);
}
