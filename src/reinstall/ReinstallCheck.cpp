/*
 * Decides whether this build may go over an installed runtime of the same version, and uninstalls
 * that runtime when it may. CheckReinstallCase runs the steps in a fixed order: version key, build
 * number, static install, then removal by product code through msiexec. Removal comes last so that
 * a refused install leaves the existing runtime in place. The registry lookups here use the view
 * that belongs to `arch`. IsThisAFamilyUpgrade is a separate question and changes nothing.
 */
#include "ReinstallCheck.h"

#include <windows.h>

#include <memory>

#include "system/MsiexecPath.h"
#include "ReinstallRules.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "version/ThisBuild.h"
#include "locale/StringResource.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "resources/resource.h"
#include "runtimes/QuorEnvironment.h"
#include "scrub/QCleaner.h"
#include "system/Executor.h"

namespace {

const char* const kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const DWORD kValueBytes = 2048;

// HKLM in the registry view where the installer of `arch` registers its runtimes.
const RegKey& machineRootOf(int arch) { return arch == 32 ? RegKey::hklm32() : RegKey::hklm64(); }

// Returns the status instead of throwing, because a missing key is an ordinary answer for these
// checks.
LSTATUS openMachineKey(const std::string& path, int arch, RegKey& key) {
    return RegKey::tryOpen(machineRootOf(arch), path, KEY_READ, key);
}

// Takes the text id before the caption id, while prompts.tell wants the caption first. The result
// is the prompt's own answer, which CheckReinstallCase uses to tell a seen refusal from an unseen
// one.
bool tell(Prompts& prompts, unsigned textId, unsigned captionId) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    return prompts.tell(Prompts::Kind::kError, StringResource(captionId, self).utf8(),
                        StringResource(textId, self).utf8());
}

}  // namespace

// `version` is left as it was when the key cannot be opened.
bool IsSameQRTVersionInstalled(int arch, std::string& version) {
    RegKey key;
    const LSTATUS status = openMachineKey(std::string(regnames::kRuntimeKey) + "\\" + ThisBuild::kVersion, arch, key);
    if (status != ERROR_SUCCESS) {
        QRT_LOG_ERROR(tstrings::format("Error Opening registry key %s: %d", regnames::kRuntimeKey, static_cast<int>(status)));
        QRT_LOG_INFO("No same version QRT exists");
        return false;
    }
    version = ThisBuild::kVersion;
    QRT_LOG_INFO(tstrings::format("QRT with same version %s exists on the system", ThisBuild::kVersion));
    return true;
}

bool IsSameOrOlderBuildInstalled(int arch, const std::string& version) {
    const std::string path = std::string(regnames::kRuntimeKey) + "\\" + version;
    RegKey key;
    LSTATUS status = openMachineKey(path, arch, key);
    if (status != ERROR_SUCCESS) {
        QRT_LOG_ERROR(tstrings::format("Error Opening registry key %s: %d", path.c_str(), static_cast<int>(status)));
        return false;
    }
    // 2048 bytes are 1024 characters; the extra zeroed one is not offered to the query, so data
    // stored without a terminator still ends in a zero.
    wchar_t value[kValueBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0, size = kValueBytes;
    status = key.tryQuery("BuildNumber", value, &size, &type);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        // A value that was read but is not a string, such as a REG_DWORD, has a success status, so
        // ERROR_INVALID_DATA is logged in its place.
        QRT_LOG_ERROR(tstrings::format("QuorKey.QueryValue(BuildNumber, Value); failed: %d",
                                       static_cast<int>(status != ERROR_SUCCESS ? status : ERROR_INVALID_DATA)));
        return false;
    }
    const int build = leadingBuildNumber(tstrings::toUtf8(value));
    // An equal build passes, so the same build can be reinstalled: with a current build of 16,
    // "16" passes and "17" does not.
    if (build <= ThisBuild::kBuildNumber) {
        QRT_LOG_INFO(tstrings::format("Existing build: %d is same/older than current build: %d", build,
                                      ThisBuild::kBuildNumber));
        return true;
    }
    QRT_LOG_INFO(
        tstrings::format("Existing build: %d is newer than current build: %d", build, ThisBuild::kBuildNumber));
    return false;
}

// A version that is not among the installed runtimes of `arch` counts as not static, so it does
// not block a reinstall.
bool IsVersionStatic(const std::string& version, int arch) {
    const std::unique_ptr<InstalledQuor> entry =
        QuorEnvironment::findVersion(QuorEnvironment::installedQrt(arch), version);
    if (!entry) {
        QRT_LOG_ERROR("cannot find QRT: " << version);
        return false;
    }
    return entry->isStatic;
}

int CheckGUIDAndUninstall(const std::string& version, int arch, bool silent) {
    const std::string code = qscrub::QCleaner::getProductGUID(version, arch, false);
    RegKey key;
    const LSTATUS status = openMachineKey(kUninstallKey + code, arch, key);
    if (status != ERROR_SUCCESS) {
        QRT_LOG_ERROR("GUID not found" << code << ":" << status);
        return 0;
    }
    // The key was opened only to see whether the product is registered. It is closed before
    // msiexec runs, so that no handle is held on a key the uninstall removes.
    key.close();
    std::string msiexec;
    if (!GetMsiexecPath(msiexec)) {
        QRT_LOG_ERROR("Uninstall existing QRT failed" << code << ": msiexec not found");
        return static_cast<int>(ERROR_FILE_NOT_FOUND);
    }
    // /qn shows no interface at all; /qb! shows a basic one without a cancel button.
    const int result = static_cast<int>(
        Executor::ExecProcessWaitForFinish(msiexec, " /x " + code + (silent ? " /qn" : " /qb!"), false));
    if (result != 0) {
        logit(tstrings::format("uninstall %s of %s failed.  ErrorCode: %d", version.c_str(), code.c_str(), result));
        QRT_LOG_ERROR("Uninstall existing QRT failed" << code << ":" << result);
    }
    return result;
}

int CheckStaticOrUninstallSameVersion(const std::string& version, bool staticFlag, bool silent, int arch) {
    // Tested before the uninstall, so a static install that may not be replaced stays untouched.
    // With staticFlag set it is removed like any other.
    if (IsVersionStatic(version, arch) && !staticFlag) return 1;
    return CheckGUIDAndUninstall(version, arch, silent);
}

int CheckReinstallCase(int arch, bool staticFlag, bool silent, Prompts& prompts) {
    std::string installed;
    if (!IsSameQRTVersionInstalled(arch, installed)) return 1;
    if (!IsSameOrOlderBuildInstalled(arch, ThisBuild::kVersion)) {
        // The answer to this prompt is not used: a newer build gives 0 whether or not the message
        // was seen.
        tell(prompts, IDS_NEWER_BUILD_EXISTS_TEXT, IDS_NEWER_BUILD_EXISTS_CAPTION);
        return 0;
    }
    // Here 1 is the refusal, while as the result of this function 1 means go on. Other values
    // continue, such as 0 when no product code was registered.
    if (CheckStaticOrUninstallSameVersion(ThisBuild::kVersion, staticFlag, silent, arch) != 1) return 1;
    return tell(prompts, IDS_UNABLE_TO_REINSTALL_TEXT, IDS_UNABLE_TO_REINSTALL_CAPTION) ? kReinstallRefusalShown : -1;
}

bool IsThisAFamilyUpgrade(int arch) {
    const std::unique_ptr<InstalledQuor> newest = QuorEnvironment::newest(QuorEnvironment::installedQrt(arch));
    // The null check must come first: there is no newest entry when nothing is installed, and that
    // is not an upgrade.
    if (!newest || !isFamilyUpgrade(ThisBuild::kVersion, toString(newest->id.version))) return false;
    QRT_LOG_INFO("This is a Family Upgrade install");
    return true;
}
