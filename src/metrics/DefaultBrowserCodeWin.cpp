#include "metrics/DefaultBrowserCode.h"

#include <windows.h>

#include "metrics/RegistryValues.h"
#include "system/SysInfo.h"
#include "system/WinAutoHandle.h"

namespace {

const char* const kUserChoiceKey = "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
// Windows Vista and later.
const int kFirstVistaOsIndex = 2;

// A missing key, a key that opens but a value that cannot be read, or the value.
RegistryLookup lookUp(HKEY root, const std::string& path, const std::string& name) {
    RegistryLookup lookup;
    AutoRegistryKey key;
    const LSTATUS opened = regvalues::openKey(root, path, KEY_READ, *key.receive());
    if (opened != ERROR_SUCCESS) {
        lookup.outcome = opened == ERROR_FILE_NOT_FOUND ? RegistryLookup::kMissingKey : RegistryLookup::kFailed;
        return lookup;
    }
    lookup.outcome = regvalues::readString(key.get(), name, lookup.value) == ERROR_SUCCESS ? RegistryLookup::kFound
                                                                                           : RegistryLookup::kFailed;
    return lookup;
}

}  // namespace

int DefaultBrowserCode() {
    const bool vista = SysInfo::getOsIndex() >= kFirstVistaOsIndex;
    AutoRegistryKey user;
    if (vista && RegOpenCurrentUser(KEY_READ, user.receive()) != ERROR_SUCCESS) return 0;
    const RegistryLookup userChoice =
        vista ? lookUp(user.get(), kUserChoiceKey, "Progid") : RegistryLookup();
    const RegistryLookup command = lookUp(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "");
    const RegistryLookup dde = lookUp(HKEY_CLASSES_ROOT, "http\\shell\\open\\ddeexec\\Application", "");
    return defaultBrowserCode(vista, userChoice, command, dde);
}
