#pragma once

#include <windows.h>

#include <string>

#include "registry/RegKey.h"

// The install counters under HKLM regnames::kMetricsKey. Every routine opens the key in the
// 32-bit view, so that the counters, the values the package leaves there and their removal
// meet in one place whatever the installer's own bitness.

// Reads one value of the metrics key into `buffer` (`size` in and out); with a null `key` the
// metrics key is opened read-only for the read. Returns the system result.
LSTATUS GetQrtMetrics(const RegKey* key, const std::string& name, void* buffer, DWORD* size);
// The string value "RegDeployStatus", or `fallback` when the key or the value is missing.
std::string GetDeployStatus(const std::string& fallback);

struct UpdatedQrtMetrics {
    // "false" counted now, "true" counted before and this install succeeded, "YY" counted
    // before and this install failed, "ZZ" not counted and this install failed, "XX" unknown.
    // An install that Windows must restart to finish (3010) succeeded.
    std::string machineCounted = "XX";
    std::string updateCount = "XX";
    std::string installAttempts = "XX";
    LSTATUS result = ERROR_SUCCESS;
};

// Brings the counters up to date with the outcome of this run (its exit code; 0 and 3010 are
// installs, installresult::isInstalled) and returns what the metrics report sends.
UpdatedQrtMetrics GetUpdatedQrtMetrics(int exitCode);

// Deletes the metrics key; returns the system result.
LSTATUS RemoveQrtMetrics();

// The offered-sponsor counter the package leaves ("OfferedSPCnt"), deleted once read: its
// value, -1 when absent, -2 when unreadable, 0 when the key cannot be opened or created.
int GetOfferedSponsorCount();
