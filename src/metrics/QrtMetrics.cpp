#include "QrtMetrics.h"

#include <string>

#include "base/InstallResult.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "version/ThisBuild.h"
#include "version/Version.h"

namespace {

using regnames::kMetricsKey;
// The metrics key's view.
const RegKey& metricsRoot() { return RegKey::hklm32(); }
// Read limit for the stored version texts. A text that cannot be read within it is treated like a
// missing one.
const DWORD kVersionBytes = 128;

int lastError() { return static_cast<int>(GetLastError()); }

void logFailure(const char* operation, const char* name, LSTATUS status) {
    logit(tstrings::format("GetUpdatedQrtMetrics() - %s(%s): Error:%d, ErrorCode:%d\n", operation, name,
                           static_cast<int>(status), lastError()));
}

void writeDwordOrLog(const RegKey& key, const char* name, DWORD value) {
    const LSTATUS status = key.tryWriteDword(name, value);
    if (status != ERROR_SUCCESS) logFailure("RegSetValueEx", name, status);
}

void writeStringOrLog(const RegKey& key, const char* name, const std::string& value) {
    const LSTATUS status = key.tryWriteString(name, value);
    if (status != ERROR_SUCCESS) logFailure("RegSetValueEx", name, status);
}

void deleteOrLog(const RegKey& key, const char* name) {
    const LSTATUS status = key.tryDeleteValue(name);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) logFailure("RegDeleteValue", name, status);
}

// Whether a stored version text is this build's version in all five components.
bool isThisBuild(const std::string& text) {
    try {
        return QuorVersionDetails(text) == QuorVersionDetails(ThisBuild::kFullVersion);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        // An unreadable text never matches, so countAttempts starts again at 1.
        return false;
    }
}

// Whether this build is newer than a stored version text (an unreadable text counts as older).
bool isNewerThan(const std::string& text) {
    try {
        return QuorVersionDetails(ThisBuild::kFullVersion) > QuorVersionDetails(text);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        return true;
    }
}

std::string countMachine(const RegKey& key, int exitCode) {
    DWORD counted = 0;
    const LSTATUS status = key.tryReadDword("MachineCount", counted);
    if (status == ERROR_FILE_NOT_FOUND) {
        if (!installresult::isInstalled(exitCode)) {
            logit(tstrings::format("GetUpdatedQrtMetrics() - MachineCount registry value does not exist and will not "
                                   "be created  because install was not successful. Error: %d\n",
                                   exitCode));
            return "ZZ";
        }
        const LSTATUS written = key.tryWriteDword("MachineCount", 1);
        if (written != ERROR_SUCCESS) {
            logFailure("RegSetValueEx", "MachineCount", written);
            return "XX";
        }
        logit("GetUpdatedQrtMetrics() - MachineCount registry value created\n");
        return "false";
    }
    if (status != ERROR_SUCCESS) {
        logFailure("RegQueryValueEx", "MachineCount", status);
        return "XX";
    }
    logit("GetUpdatedQrtMetrics() - MachineCount registry value exists\n");
    return installresult::isInstalled(exitCode) ? "true" : "YY";
}

// The number of this attempt, itself included. With 2 stored and NewQrtVersion equal to this build
// the result is 3; with another version, or when either value cannot be read, it is 1. Nothing is
// written here.
int countAttempts(const RegKey& key) {
    DWORD stored = 0;
    if (key.tryReadDword("InstallAttempts", stored) != ERROR_SUCCESS) return 1;
    std::string version;
    if (key.tryReadString("NewQrtVersion", version, kVersionBytes) == ERROR_SUCCESS && isThisBuild(version))
        return static_cast<int>(stored) + 1;
    return 1;
}

}  // namespace

LSTATUS GetQrtMetrics(const RegKey* key, const std::string& name, void* buffer, DWORD* size) {
    // Declared outside the branch because key may point to it until the query is done.
    RegKey opened;
    if (!key) {
        const LSTATUS status = RegKey::tryOpen(metricsRoot(), kMetricsKey, KEY_READ, opened);
        if (status != ERROR_SUCCESS) {
            logit(tstrings::format("GetQrtMetrics() - RegOpenKeyEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(),
                                   static_cast<int>(status), lastError()));
            return status;
        }
        key = &opened;
    }
    const LSTATUS status = key->tryQuery(name, buffer, size);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        logit(tstrings::format("GetQrtMetrics() - RegQueryValueEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(),
                               static_cast<int>(status), lastError()));
    return status;
}

std::string GetDeployStatus(const std::string& fallback) {
    RegKey key;
    if (RegKey::tryOpen(metricsRoot(), kMetricsKey, KEY_READ, key) != ERROR_SUCCESS) return fallback;
    std::string status;
    // Any failed read gives the fallback, not just a missing value; an empty stored text is
    // returned as it is.
    return key.tryReadString(regnames::kDeployStatus, status) == ERROR_SUCCESS ? status : fallback;
}

UpdatedQrtMetrics GetUpdatedQrtMetrics(int exitCode) {
    UpdatedQrtMetrics metrics;
    RegKey key;
    metrics.result =
        RegKey::tryCreate(metricsRoot(), kMetricsKey, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, key);
    if (metrics.result != ERROR_SUCCESS) {
        logFailure("RegCreateKeyEx", kMetricsKey, metrics.result);
        return metrics;
    }
    metrics.machineCounted = countMachine(key, exitCode);
    const int attempts = countAttempts(key);
    DWORD storedCount = 0;
    long long count = key.tryReadDword("UpdateCount", storedCount) == ERROR_SUCCESS
                          ? static_cast<long long>(storedCount)
                          : -1;

    if (exitCode == -128) {
        // An install that was never really tried is not counted as an attempt.
        deleteOrLog(key, "InstallAttempts");
        deleteOrLog(key, "NewQrtVersion");
    } else if (!installresult::isInstalled(exitCode)) {
        writeDwordOrLog(key, "InstallAttempts", static_cast<DWORD>(attempts));
        writeStringOrLog(key, "NewQrtVersion", ThisBuild::kFullVersion);
    } else {
        std::string counted;
        if (key.tryReadString("QrtVersion", counted, kVersionBytes) != ERROR_SUCCESS ||
            isNewerThan(counted)) {
            ++count;
            writeStringOrLog(key, "QrtVersion", ThisBuild::kFullVersion);
            writeDwordOrLog(key, "UpdateCount", static_cast<DWORD>(count));
        }
        deleteOrLog(key, "InstallAttempts");
        deleteOrLog(key, "NewQrtVersion");
    }
    if (count == -1) count = 0;
    metrics.updateCount = std::to_string(count);
    metrics.installAttempts = std::to_string(attempts);
    logit(tstrings::format("GetUpdatedQrtMetrics() - MachineCounted: %s, InstallAttempts: %s, UpdateCount: %s\n",
                           metrics.machineCounted.c_str(), metrics.installAttempts.c_str(),
                           metrics.updateCount.c_str()));
    return metrics;
}

LSTATUS RemoveQrtMetrics() {
    const LSTATUS status = RegKey::tryDeleteKey(metricsRoot(), kMetricsKey);
    if (status == ERROR_SUCCESS)
        logit("RemoveQrtMetrics() - QrtMetrics key successfully removed\n");
    else
        logit(tstrings::format("RemoveQrtMetrics() - RegDeleteKeyEx(): Error:%d, ErrorCode:%d\n",
                               static_cast<int>(status), lastError()));
    return status;
}

int GetOfferedSponsorCount() {
    RegKey key;
    // Creates the key when it is missing, so a first run gives -1 rather than 0.
    if (RegKey::tryCreate(metricsRoot(), kMetricsKey, KEY_READ | KEY_SET_VALUE, key) != ERROR_SUCCESS) return 0;
    DWORD value = 0;
    const LSTATUS status = key.tryReadDword("OfferedSPCnt", value);
    if (status == ERROR_FILE_NOT_FOUND) return -1;
    if (status != ERROR_SUCCESS) return -2;
    // Deleted only after a good read; an unreadable value stays. The result is ignored, so the
    // next call gives -1 only if this deletion worked.
    key.tryDeleteValue("OfferedSPCnt");
    return static_cast<int>(value);
}
