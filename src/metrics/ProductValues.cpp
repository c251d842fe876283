#include "ProductValues.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"

namespace {

using regnames::kPolicyKey;
using regnames::kProductKey;

// The query, then the deletion when the value is there; a missing value counts as deleted.
LSTATUS deleteStatusValue(const RegKey& key, const char* name) {
    DWORD value = 0, size = sizeof(value);
    // The buffer holds four bytes. ERROR_MORE_DATA means that the value exists but is larger, and
    // it is deleted all the same.
    LSTATUS status = key.tryQuery(name, &value, &size);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return status;
    status = key.tryDeleteValue(name);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) logit(tstrings::format("Could not delete %s registry value.", name));
    return status;
}

// The order of the list decides which error is reported: {0, 5, 6} gives 5.
LSTATUS firstFailure(std::initializer_list<LSTATUS> results) {
    for (const LSTATUS result : results)
        if (result != ERROR_SUCCESS) return result;
    return ERROR_SUCCESS;
}

// A failed count reads as not empty, so in doubt the key is kept.
bool isEmptyKey(const RegKey& key) {
    DWORD subkeys = 0, values = 0;
    return key.tryCountEntries(subkeys, values) == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

// The size of a string value's data; 0 for a value of another type, or none.
DWORD stringDataSize(const RegKey& key, const std::string& name) {
    DWORD type = 0, size = 0;
    if (key.tryQuery(name, nullptr, &size, &type) != ERROR_SUCCESS) return 0;
    return type == REG_SZ || type == REG_EXPAND_SZ ? size : 0;
}

std::string silentMarkerPath() { return std::string(kProductKey) + "\\" + regnames::kSilentInstallMarker; }

}  // namespace

LSTATUS ClearMSIStatus() {
    RegKey key;
    const LSTATUS opened = RegKey::tryOpen(RegKey::hklm(), kProductKey, KEY_ALL_ACCESS, key);
    if (opened == ERROR_FILE_NOT_FOUND) {
        logit(std::string("Could not find HKEY_LOCAL_MACHINE, ") + kProductKey + " registry key.");
        return ERROR_SUCCESS;
    }
    if (opened != ERROR_SUCCESS) {
        logit(std::string("Could not open HKEY_LOCAL_MACHINE, ") + kProductKey + " registry key.");
        return opened;
    }
    const LSTATUS first = deleteStatusValue(key, regnames::kMsiStatusError);
    const LSTATUS second = deleteStatusValue(key, regnames::kMsiStatusExtendedError);
    // Both deletions are tried even if the first one fails; the result of the close ranks last.
    const LSTATUS closed = key.tryClose();
    return firstFailure({first, second, closed});
}

LSTATUS GetMSIStatus(DWORD* error, DWORD* extendedError) {
    RegKey key;
    const LSTATUS opened = RegKey::tryOpen(RegKey::hklm(), kProductKey, KEY_READ, key);
    if (opened != ERROR_SUCCESS) {
        logit("Could not open the registry key.");
        return opened;
    }
    // Serves both reads and is copied out only after a success, so a failed read leaves the
    // caller's variable as it was. Either pointer may be null; its value is then read but dropped.
    DWORD value = 0;
    const LSTATUS first = key.tryReadDword(regnames::kMsiStatusError, value);
    if (first == ERROR_SUCCESS && error) *error = value;
    if (first != ERROR_SUCCESS) logit("Could not get MSIStatusError registry value.");
    const LSTATUS second = key.tryReadDword(regnames::kMsiStatusExtendedError, value);
    if (second == ERROR_SUCCESS && extendedError) *extendedError = value;
    if (second != ERROR_SUCCESS) logit("Could not get MSIStatusExtendedError registry value.");
    const LSTATUS closed = key.tryClose();
    return firstFailure({first, second, closed});
}

bool GetProductValue(const std::string& name, std::string& value, DWORD* tooLongBytes) {
    if (tooLongBytes) *tooLongBytes = 0;
    RegKey key;
    if (RegKey::tryOpen(RegKey::hklm(), kProductKey, KEY_READ, key) != ERROR_SUCCESS) return false;
    std::string text;
    const LSTATUS status = key.tryReadString(name, text, kMaxProductValueBytes);
    if (status == ERROR_MORE_DATA && tooLongBytes) *tooLongBytes = stringDataSize(key, name);
    if (status != ERROR_SUCCESS || text.empty()) return false;
    value = text;
    return true;
}

bool SetInstallStatus(const char* status) {
    RegKey key;
    if (status) {
        if (RegKey::tryCreate(RegKey::hklm(), kProductKey, KEY_READ | KEY_SET_VALUE, key) != ERROR_SUCCESS) return false;
        if (key.tryWriteString(regnames::kInstallStatus, status) != ERROR_SUCCESS)
            logit("Could not write InstallStatus registry value.");
        return true;
    }
    if (RegKey::tryOpen(RegKey::hklm(), kProductKey, KEY_READ | KEY_SET_VALUE, key) != ERROR_SUCCESS) return false;
    key.tryDeleteValue(regnames::kInstallStatus);
    if (isEmptyKey(key)) {
        // Windows removes a deleted key only once its last handle is closed, so this handle is
        // closed first.
        key.close();
        RegKey::tryDeleteKey(RegKey::hklm(), kProductKey);
    }
    return true;
}

void SetInstallStatusDeclined() {
    RegKey key;
    if (RegKey::tryCreate(RegKey::hklm(), kProductKey, KEY_ALL_ACCESS, key) != ERROR_SUCCESS) return;
    key.tryWriteString(regnames::kInstallStatus, "decline", RegKey::kWithoutTerminator);
}

bool GetPolicyValue(const std::string& name, std::string& value) {
    RegKey key;
    if (RegKey::tryOpen(RegKey::hklm(), kPolicyKey, KEY_READ, key) != ERROR_SUCCESS) return false;
    const LSTATUS status = key.tryReadString(name, value);
    // A missing value is an ordinary case and is not logged. Unlike in GetProductValue, an empty
    // text counts as read.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        logit(tstrings::format("RegQueryValueEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(), static_cast<int>(status),
                               static_cast<int>(GetLastError())));
    return status == ERROR_SUCCESS;
}

bool SetPolicyValue(const char* value, const std::string& name) {
    RegKey key;
    if (value) {
        return RegKey::tryCreate(RegKey::hklm(), kPolicyKey, KEY_READ | KEY_SET_VALUE, key) == ERROR_SUCCESS &&
               key.tryWriteString(name, value) == ERROR_SUCCESS;
    }
    // A key that cannot be opened gives false, even if it is just missing; a missing value in an
    // open key counts as deleted.
    if (RegKey::tryOpen(RegKey::hklm(), kPolicyKey, KEY_SET_VALUE, key) != ERROR_SUCCESS) return false;
    const LSTATUS status = key.tryDeleteValue(name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool SetSilentInstallMarker() {
    RegKey key;
    return RegKey::tryCreate(RegKey::hklm(), silentMarkerPath(), KEY_READ, key) == ERROR_SUCCESS;
}

bool RemoveSilentInstallMarker() {
    const LSTATUS status = RegKey::tryDeleteKey(RegKey::hklm(), silentMarkerPath());
    // A marker that was not there counts as removed, so the call can be repeated.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
