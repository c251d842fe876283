#include "AutoUpdateVersion.h"

#include <windows.h>

#include "AutoUpdateRules.h"
#include "base/Logger.h"
#include "metrics/RegistryValues.h"
#include "registry/RegistryNames.h"
#include "system/WinAutoHandle.h"

bool ReadAUVersion(std::string& version) {
    AutoRegistryKey key;
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, regnames::kAutoUpdateKey, KEY_READ | KEY_WOW64_32KEY,
                           *key.receive()) != ERROR_SUCCESS)
        return false;
    std::string text;
    const LSTATUS status = regvalues::readString(key.get(), regnames::kAutoUpdateVersion, text);
    if (status != ERROR_SUCCESS) return false;
    if (text.size() > autoupdate::kMaxVersionBytes) {
        QRT_LOG_WARNING("AUVersion is longer than " << autoupdate::kMaxVersionBytes << " bytes; taken as unreadable");
        return false;
    }
    version = text;
    return true;
}

bool IsAUOlderThanQdk8() {
    std::string version;
    if (!ReadAUVersion(version)) {
        QRT_LOG_INFO("Failed to determine AU version. Most probably there is no AU installed");
        return false;
    }
    return autoupdate::isOlderThanNewLayout(version);
}
