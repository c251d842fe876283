#include "ProductValues.h"

#include "RegistryValues.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "registry/RegistryNames.h"
#include "system/WinAutoHandle.h"

namespace {

using regnames::kPolicyKey;
using regnames::kProductKey;

// The query, then the deletion when the value is there; a missing value counts as deleted.
LSTATUS deleteStatusValue(HKEY key, const char* name) {
    DWORD value = 0, size = sizeof(value);
    LSTATUS status =
        RegQueryValueExW(key, tstrings::toUtf16(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return status;
    status = regvalues::deleteValue(key, name);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) logit(tstrings::format("Could not delete %s registry value.", name));
    return status;
}

LSTATUS firstFailure(std::initializer_list<LSTATUS> results) {
    for (const LSTATUS result : results)
        if (result != ERROR_SUCCESS) return result;
    return ERROR_SUCCESS;
}

bool isEmptyKey(HKEY key) {
    DWORD subkeys = 0, values = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr) == ERROR_SUCCESS &&
           subkeys == 0 && values == 0;
}

}  // namespace

LSTATUS ClearMSIStatus() {
    HKEY raw = nullptr;
    const LSTATUS opened = regvalues::openKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_ALL_ACCESS, raw);
    if (opened == ERROR_FILE_NOT_FOUND) {
        logit(std::string("Could not find HKEY_LOCAL_MACHINE, ") + kProductKey + " registry key.");
        return ERROR_SUCCESS;
    }
    if (opened != ERROR_SUCCESS) {
        logit(std::string("Could not open HKEY_LOCAL_MACHINE, ") + kProductKey + " registry key.");
        return opened;
    }
    const LSTATUS first = deleteStatusValue(raw, regnames::kMsiStatusError);
    const LSTATUS second = deleteStatusValue(raw, regnames::kMsiStatusExtendedError);
    const LSTATUS closed = RegCloseKey(raw);
    return firstFailure({first, second, closed});
}

LSTATUS GetMSIStatus(DWORD* error, DWORD* extendedError) {
    HKEY raw = nullptr;
    const LSTATUS opened = regvalues::openKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ, raw);
    if (opened != ERROR_SUCCESS) {
        logit("Could not open the registry key.");
        return opened;
    }
    DWORD value = 0;
    const LSTATUS first = regvalues::readDword(raw, regnames::kMsiStatusError, value);
    if (first == ERROR_SUCCESS && error) *error = value;
    if (first != ERROR_SUCCESS) logit("Could not get MSIStatusError registry value.");
    const LSTATUS second = regvalues::readDword(raw, regnames::kMsiStatusExtendedError, value);
    if (second == ERROR_SUCCESS && extendedError) *extendedError = value;
    if (second != ERROR_SUCCESS) logit("Could not get MSIStatusExtendedError registry value.");
    const LSTATUS closed = RegCloseKey(raw);
    return firstFailure({first, second, closed});
}

bool GetProductValue(const std::string& name, std::string& value) {
    AutoRegistryKey key;
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ, *key.receive()) != ERROR_SUCCESS) return false;
    std::string text;
    if (regvalues::readString(key.get(), name, text) != ERROR_SUCCESS || text.empty()) return false;
    value = text;
    return true;
}

bool SetInstallStatus(const char* status) {
    AutoRegistryKey key;
    if (status) {
        if (regvalues::createKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ | KEY_SET_VALUE, *key.receive()) !=
            ERROR_SUCCESS)
            return false;
        if (regvalues::writeString(key.get(), regnames::kInstallStatus, status) != ERROR_SUCCESS)
            logit("Could not write InstallStatus registry value.");
        return true;
    }
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ | KEY_SET_VALUE, *key.receive()) != ERROR_SUCCESS)
        return false;
    regvalues::deleteValue(key.get(), regnames::kInstallStatus);
    if (isEmptyKey(key.get())) {
        key.reset();
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, tstrings::toUtf16(kProductKey).c_str());
    }
    return true;
}

void SetInstallStatusDeclined() {
    AutoRegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, tstrings::toUtf16(kProductKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, key.receive(), nullptr) != ERROR_SUCCESS)
        return;
    static const char kDecline[] = "decline";
    RegSetValueExA(key.get(), regnames::kInstallStatus, 0, REG_SZ, reinterpret_cast<const BYTE*>(kDecline), sizeof(kDecline) - 1);
}

bool GetPolicyValue(const std::string& name, std::string& value) {
    AutoRegistryKey key;
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_READ, *key.receive()) != ERROR_SUCCESS) return false;
    const LSTATUS status = regvalues::readString(key.get(), name, value);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        logit(tstrings::format("RegQueryValueEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(), static_cast<int>(status),
                               static_cast<int>(GetLastError())));
    return status == ERROR_SUCCESS;
}

bool SetPolicyValue(const char* value, const std::string& name) {
    AutoRegistryKey key;
    if (value) {
        return regvalues::createKey(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_READ | KEY_SET_VALUE, *key.receive()) ==
                   ERROR_SUCCESS &&
               regvalues::writeString(key.get(), name, value) == ERROR_SUCCESS;
    }
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, kPolicyKey, KEY_SET_VALUE, *key.receive()) != ERROR_SUCCESS) return false;
    const LSTATUS status = regvalues::deleteValue(key.get(), name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool SetSilentInstallMarker() {
    AutoRegistryKey key;
    return regvalues::createKey(HKEY_LOCAL_MACHINE, std::string(kProductKey) + "\\" + regnames::kSilentInstallMarker, KEY_READ,
                                *key.receive()) == ERROR_SUCCESS;
}

bool RemoveSilentInstallMarker() {
    const LSTATUS status =
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, tstrings::toUtf16(std::string(kProductKey) + "\\" + regnames::kSilentInstallMarker).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}
