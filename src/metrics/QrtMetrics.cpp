#include "QrtMetrics.h"

#include <string>

#include "RegistryValues.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "registry/RegistryNames.h"
#include "version/ThisBuild.h"
#include "system/WinAutoHandle.h"
#include "version/Version.h"

namespace {

using regnames::kMetricsKey;
const REGSAM kView = KEY_WOW64_32KEY;
const DWORD kVersionBytes = 128;

int lastError() { return static_cast<int>(GetLastError()); }

void logFailure(const char* operation, const char* name, LSTATUS status) {
    logit(tstrings::format("GetUpdatedQrtMetrics() - %s(%s): Error:%d, ErrorCode:%d\n", operation, name,
                           static_cast<int>(status), lastError()));
}

void writeDwordOrLog(HKEY key, const char* name, DWORD value) {
    const LSTATUS status = regvalues::writeDword(key, name, value);
    if (status != ERROR_SUCCESS) logFailure("RegSetValueEx", name, status);
}

void writeStringOrLog(HKEY key, const char* name, const std::string& value) {
    const LSTATUS status = regvalues::writeString(key, name, value);
    if (status != ERROR_SUCCESS) logFailure("RegSetValueEx", name, status);
}

void deleteOrLog(HKEY key, const char* name) {
    const LSTATUS status = regvalues::deleteValue(key, name);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) logFailure("RegDeleteValue", name, status);
}

// Whether a stored version text is this build's version in all five components.
bool isThisBuild(const std::string& text) {
    try {
        return QuorVersionDetails(text) == QuorVersionDetails(ThisBuild::kFullVersion);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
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

std::string countMachine(HKEY key, int exitCode) {
    DWORD counted = 0;
    const LSTATUS status = regvalues::readDword(key, "MachineCount", counted);
    if (status == ERROR_FILE_NOT_FOUND) {
        if (exitCode != 0) {
            logit(tstrings::format("GetUpdatedQrtMetrics() - MachineCount registry value does not exist and will not "
                                   "be created  because install was not successful. Error: %d\n",
                                   exitCode));
            return "ZZ";
        }
        const LSTATUS written = regvalues::writeDword(key, "MachineCount", 1);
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
    return exitCode != 0 ? "YY" : "true";
}

int countAttempts(HKEY key) {
    DWORD stored = 0;
    if (regvalues::readDword(key, "InstallAttempts", stored) != ERROR_SUCCESS) return 1;
    std::string version;
    if (regvalues::readString(key, "NewQrtVersion", version, kVersionBytes) == ERROR_SUCCESS && isThisBuild(version))
        return static_cast<int>(stored) + 1;
    return 1;
}

}  // namespace

LSTATUS GetQrtMetrics(HKEY key, const std::string& name, void* buffer, DWORD* size) {
    AutoRegistryKey opened;
    if (!key) {
        const LSTATUS status = regvalues::openKey(HKEY_LOCAL_MACHINE, kMetricsKey, KEY_READ | kView, *opened.receive());
        if (status != ERROR_SUCCESS) {
            logit(tstrings::format("GetQrtMetrics() - RegOpenKeyEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(),
                                   static_cast<int>(status), lastError()));
            return status;
        }
        key = opened.get();
    }
    const LSTATUS status =
        RegQueryValueExW(key, tstrings::toUtf16(name).c_str(), nullptr, nullptr, static_cast<BYTE*>(buffer), size);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        logit(tstrings::format("GetQrtMetrics() - RegQueryValueEx(%s): Error:%d, ErrorCode:%d\n", name.c_str(),
                               static_cast<int>(status), lastError()));
    return status;
}

std::string GetDeployStatus(const std::string& fallback) {
    AutoRegistryKey key;
    if (regvalues::openKey(HKEY_LOCAL_MACHINE, kMetricsKey, KEY_READ | kView, *key.receive()) != ERROR_SUCCESS)
        return fallback;
    std::string status;
    return regvalues::readString(key.get(), regnames::kDeployStatus, status) == ERROR_SUCCESS ? status : fallback;
}

UpdatedQrtMetrics GetUpdatedQrtMetrics(int exitCode) {
    UpdatedQrtMetrics metrics;
    AutoRegistryKey key;
    metrics.result = regvalues::createKey(HKEY_LOCAL_MACHINE, kMetricsKey,
                                          KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | kView, *key.receive());
    if (metrics.result != ERROR_SUCCESS) {
        logFailure("RegCreateKeyEx", kMetricsKey, metrics.result);
        return metrics;
    }
    metrics.machineCounted = countMachine(key.get(), exitCode);
    const int attempts = countAttempts(key.get());
    DWORD storedCount = 0;
    long long count = regvalues::readDword(key.get(), "UpdateCount", storedCount) == ERROR_SUCCESS
                          ? static_cast<long long>(storedCount)
                          : -1;

    if (exitCode == -128) {
        // An install that was never really tried is not counted as an attempt.
        deleteOrLog(key.get(), "InstallAttempts");
        deleteOrLog(key.get(), "NewQrtVersion");
    } else if (exitCode != 0) {
        writeDwordOrLog(key.get(), "InstallAttempts", static_cast<DWORD>(attempts));
        writeStringOrLog(key.get(), "NewQrtVersion", ThisBuild::kFullVersion);
    } else {
        std::string counted;
        if (regvalues::readString(key.get(), "QrtVersion", counted, kVersionBytes) != ERROR_SUCCESS ||
            isNewerThan(counted)) {
            ++count;
            writeStringOrLog(key.get(), "QrtVersion", ThisBuild::kFullVersion);
            writeDwordOrLog(key.get(), "UpdateCount", static_cast<DWORD>(count));
        }
        deleteOrLog(key.get(), "InstallAttempts");
        deleteOrLog(key.get(), "NewQrtVersion");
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
    const LSTATUS status = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, tstrings::toUtf16(kMetricsKey).c_str(), kView, 0);
    if (status == ERROR_SUCCESS)
        logit("RemoveQrtMetrics() - QrtMetrics key successfully removed\n");
    else
        logit(tstrings::format("RemoveQrtMetrics() - RegDeleteKeyEx(): Error:%d, ErrorCode:%d\n",
                               static_cast<int>(status), lastError()));
    return status;
}

int GetOfferedSponsorCount() {
    AutoRegistryKey key;
    if (regvalues::createKey(HKEY_LOCAL_MACHINE, kMetricsKey, KEY_READ | KEY_SET_VALUE | kView, *key.receive()) !=
        ERROR_SUCCESS)
        return 0;
    DWORD value = 0;
    const LSTATUS status = regvalues::readDword(key.get(), "OfferedSPCnt", value);
    if (status == ERROR_FILE_NOT_FOUND) return -1;
    if (status != ERROR_SUCCESS) return -2;
    regvalues::deleteValue(key.get(), "OfferedSPCnt");
    return static_cast<int>(value);
}
