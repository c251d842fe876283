/*
 * Unpacks the bundled component package into a per-user folder, installs it through msiexec and
 * registers the result. Control runs from PrepareAndInstallAutoUpdate through the folder setup and
 * the resource write into InstallAutoUpdate, which also accepts a package path directly. Order
 * matters there: an older component's settings are read before its removal and written back after
 * the new install, ahead of the registration. The holds on folders and package are locals of the
 * outer function, so they last until the nested install returns. Both install functions turn
 * exceptions into result codes, while EnsureUpdateSchedulerRunEntry lets them through.
 */
#include "AutoUpdateInstall.h"

#include <stdexcept>

#include "AutoUpdateRules.h"
#include "AutoUpdateVersion.h"
#include "au/Config.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "cache/CacheFolders.h"
#include "cache/SystemFailure.h"
#include "cache/HeldPackage.h"
#include "cache/PackageExtraction.h"
#include "registry/RegKey.h"
#include "system/MsiexecPath.h"
#include "system/Executor.h"
#include "system/FileUtils.h"
#include "system/HeldFolders.h"
#include "system/SysInfo.h"

namespace {

const int kAutoUpdatePackageResource = 105;
const char* const kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const kSchedulerRunValue = "KivQuorUpdateSched";

// The user's choices that survive an upgrade of the component.
struct CarriedSettings {
    au::Schedule schedule;
    // Decides whether the schedule is written back, so one that could not be read never replaces
    // what the new component has.
    bool scheduleOk = false;
    int notifyType = au::Config::kNotifyBeforeDownload;
};

// newFormat names the layout of the component being replaced, not of the new one. The notification
// type has no success flag and is carried over as returned.
CarriedSettings readSettings(bool newFormat) {
    au::Config config(newFormat);
    CarriedSettings settings;
    settings.schedule = config.getSchedule(settings.scheduleOk);
    if (!settings.scheduleOk) QRT_LOG_WARNING("Failed to get existing AU schedule setting.");
    settings.notifyType = config.getNotifyType();
    return settings;
}

// Every non-zero exit code of qaureg.exe becomes -3, so it cannot be mistaken for one of
// msiexec's; the code itself is kept only in the log.
int registerComponent() {
    const std::string program = AutoUpdateProgramPath("qaureg.exe");
    const DWORD result =
        Executor::ExecProcessWaitForFinish(program, autoupdate::registrationCommandLine(program), true);
    if (result == 0) return kAutoUpdateInstalled;
    QRT_LOG_ERROR("Auto Update registration failed with " << result);
    return kAutoUpdateMsiexecOrRegistrationFailed;
}

bool schedulerRunValueExists() {
    RegKey key;
    // A key that cannot be opened counts as a missing value, so the caller goes on to its write
    // and meets the error there.
    if (RegKey::tryOpen(RegKey::hklm32(), kRunKey, KEY_READ, key) != ERROR_SUCCESS) return false;
    return key.tryQuery(kSchedulerRunValue, nullptr, nullptr) == ERROR_SUCCESS;
}

}  // namespace

std::string AutoUpdateProgramPath(const std::string& program) {
    return FileUtils::join(SysInfo::getProgramFilesCommonX86Dir(), "Quor\\Quor Update\\" + program);
}

// One status runs through all steps: if the base folder fails, no subfolder is tried and the first
// step reports it, so an empty root logs the Ostrane message. On failure packagePath keeps its old
// value.
bool PrepareAutoUpdateCache(const std::string& userDataFolder, HeldFolders& folders, std::string& packagePath) {
    const struct {
        const char* name;
        const char* failure;
    } steps[] = {
        {"Ostrane", "Can not create the Ostrane directory to extract installer files. \n"},
        {"Quor", "Can not create the Quor directory to extract installer files. \n"},
        {"AU", "Can not create the AU directory to extract installer files. \n"},
    };
    // Without the user data folder the path would start at the root of the current drive.
    DWORD result = userDataFolder.empty() ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : folders.holdBase(userDataFolder);
    for (const auto& step : steps) {
        // Each call goes one level below the one before, so the order of the table is the order of
        // the path.
        if (result == ERROR_SUCCESS) result = folders.holdSub(step.name, true);
        if (result != ERROR_SUCCESS) {
            logit(step.failure);
            folders.release();
            return false;
        }
    }
    packagePath = folders.path() + "\\au.msi";
    return true;
}

int PrepareAndInstallAutoUpdate(HINSTANCE instance, bool oemUpdate, bool enabled) {
    try {
        // Declared ahead of the held package and therefore destroyed after it.
        HeldFolders folders;
        std::string packagePath;
        if (!PrepareAutoUpdateCache(CacheFolders::forCurrentUser().root(), folders, packagePath))
            return kAutoUpdateCacheFolderFailed;
        // The folder is writable by low-integrity processes and msiexec installs with full
        // rights: the package stays held from its write until its install is over.
        HeldPackage held;
        std::string failedStep;
        switch (WriteInstallerResource(instance, kAutoUpdatePackageResource, packagePath, &held, failedStep)) {
            case kPackageResourceMissing:
                return kAutoUpdatePackageMissing;
            case kPackageLinkRefused:
                return kAutoUpdateCacheFolderFailed;
            case kPackageWriteFailed:
                // Relies on the last error still being that of the failed step, so no call that
                // may change it belongs between the write and this line.
                QRT_LOG_ERROR(describeSystemFailure(failedStep, GetLastError()));
                return kAutoUpdateUnexpectedError;
            case kPackageWritten:
                break;
        }
        return InstallAutoUpdate(oemUpdate, packagePath, enabled, &held);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    // Reached only after a caught exception.
    return kAutoUpdateUnexpectedError;
}

int InstallAutoUpdate(bool oemUpdate, const std::string& packagePath, bool enabled, const HeldPackage* held) {
    try {
        std::string msiexec;
        if (!GetMsiexecPath(msiexec)) {
            logit("Error: InstallAutoUpdate(), couldn't find WIPath");
            return kAutoUpdateMsiexecOrRegistrationFailed;
        }
        // An installed component is either older than the bundled one, or nothing is done.
        std::string installed;
        const bool older = ReadAUVersion(installed);
        // ReadAUVersion also gives false for an unreadable version, which is then handled like no
        // component: no removal and no carried settings. Text such as 2.8.x makes the comparison
        // throw and ends in kAutoUpdateUnexpectedError.
        if (older && !autoupdate::isOlderThanBundled(installed)) {
            logit("AU is not upgradable - Installed version >= the bundled version.\n");
            return kAutoUpdateNotUpgradable;
        }

        CarriedSettings saved;
        if (older) {
            saved = readSettings(!autoupdate::isOlderThanNewLayout(installed));
            Executor::ExecProcessWithAtlMessageLoop(msiexec, autoupdate::removeCommandLine(msiexec));
        }

        // An OEM update logs neither text, because enabled has no effect on its command line.
        if (!oemUpdate) logit(enabled ? "Auto Update is enabled" : "Auto Update is disabled via configuration settings");
        // Checked after the removal, right before msiexec gets the path. Without a held package
        // there is nothing to compare and the path is used as given.
        if (held && !held->isStillAtPath()) {
            QRT_LOG_ERROR("The auto-update package at " << packagePath << " is no longer the one written");
            return kAutoUpdateUnexpectedError;
        }
        const DWORD result = Executor::ExecProcessWithAtlMessageLoop(
            msiexec, autoupdate::installCommandLine(msiexec, packagePath, oemUpdate, enabled));
        if (result != ERROR_SUCCESS && result != ERROR_SUCCESS_REBOOT_REQUIRED) {
            logit("Auto Update install failed");
            return static_cast<int>(result);
        }

        if (older) {
            // The new component is already in place here, so a standard exception while writing
            // the settings is logged and the registration still runs.
            try {
                // Always the new layout, whichever one the settings were read from; this is what
                // moves them across.
                au::Config config(true);
                if (saved.scheduleOk) config.setSchedule(saved.schedule);
                config.setNotifyType(saved.notifyType);
            } catch (const std::exception& error) {
                QRT_LOG_CAUGHT(error);
            }
        }
        return registerComponent();
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return kAutoUpdateUnexpectedError;
}

void EnsureUpdateSchedulerRunEntry() {
    if (schedulerRunValueExists()) return;
    RegKey::open(RegKey::hklm32(), kRunKey, RegKey::kWrite)
        .setString(kSchedulerRunValue, AutoUpdateProgramPath("qusched.exe"));
}
