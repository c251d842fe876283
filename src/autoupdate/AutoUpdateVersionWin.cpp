/*
 * Reads the installed component's version text from the registry and, building on that, tells
 * whether it predates the new policy layout.
 */
#include "AutoUpdateVersion.h"

#include <windows.h>

#include "AutoUpdateRules.h"
#include "base/Logger.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"

bool ReadAUVersion(std::string& version) {
    RegKey key;
    if (RegKey::tryOpen(RegKey::hklm32(), regnames::kAutoUpdateKey, KEY_READ, key) != ERROR_SUCCESS) return false;
    // Read into a local first, so the caller's string is unchanged whenever the result is false.
    std::string text;
    const LSTATUS status = key.tryReadString(regnames::kAutoUpdateVersion, text);
    if (status != ERROR_SUCCESS) return false;
    // 127 bytes are still taken, 128 are not.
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
