#pragma once

#include <windows.h>

#include <string>

// Values that the installer and the runtime's package exchange under HKLM regnames::kProductKey
// (in the view of the installer's bitness). None of these throws; failures are logged.

// The package's error status values "MSIStatusError" and "MSIStatusExtendedError".
// Deletes both: 0, or the first system error met. A missing key or value counts as cleared.
LSTATUS ClearMSIStatus();
// Reads both: 0, or the first system error met.
LSTATUS GetMSIStatus(DWORD* error, DWORD* extendedError);

// The most data a product value may have, in bytes as the registry holds it (UTF-16 with its
// terminating zero: 1023 characters).
const DWORD kMaxProductValueBytes = 2048;

// A string value of the product key (regnames::kInstallStatus, kInstallerXmlUrl): true when it was
// read and is not empty. A string value with more data than kMaxProductValueBytes is not read,
// and is not a missing one either: false, with `tooLongBytes` (when given) set to the size of its
// data; `tooLongBytes` is 0 for any other result.
bool GetProductValue(const std::string& name, std::string& value, DWORD* tooLongBytes = nullptr);
// Writes "InstallStatus"; with null, deletes it and then the product key itself when
// nothing is left in it. True when the key could be opened.
bool SetInstallStatus(const char* status);

// Writes "InstallStatus"="decline" after the user declined the install on the welcome page: the
// seven characters without a terminating zero, as the package's own readers have always found
// it. Failures are ignored.
void SetInstallStatusDeclined();

// A value of regnames::kPolicyKey: true when it was read.
bool GetPolicyValue(const std::string& name, std::string& value);
// Writes a policy value (creating the key); with null, deletes it. True on success.
bool SetPolicyValue(const char* value, const std::string& name);

// The key regnames::kSilentInstallMarker below the product key that marks a silent install while it runs.
bool SetSilentInstallMarker();
bool RemoveSilentInstallMarker();
