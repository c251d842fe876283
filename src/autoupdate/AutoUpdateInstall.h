#pragma once

#include <windows.h>

#include <string>

class HeldPackage;

// Results of the auto-update component install, besides msiexec's own exit code for a failed
// install of the component (for example 1603).
enum AutoUpdateResult {
    kAutoUpdateInstalled = 0,
    kAutoUpdateCacheFolderFailed = -1,
    kAutoUpdateNotUpgradable = -2,
    kAutoUpdateMsiexecOrRegistrationFailed = -3,
    kAutoUpdateUnexpectedError = -4,
    kAutoUpdatePackageMissing = -5,
};

// Writes the component package (resource 105 of type "QUOR_INSTALLER" in `instance`) to
// "<user data folder>\Ostrane\Quor\AU\au.msi", holds it there until its install is over, and
// installs it (InstallAutoUpdate). `silent` is passed to the package extraction: a write
// failure there ends the process, with a message box only when `silent` is false. The default
// shows none, so an unattended run never waits for an answer; the driver passes its own mode.
int PrepareAndInstallAutoUpdate(HINSTANCE instance, bool oemUpdate, bool enabled, bool silent = true);

// Creates "<userDataFolder>\Ostrane\", "...\Quor\" and "...\AU\" and gives the package path in
// the last one. False (logged) when a folder cannot be created, or the user data folder is
// unknown (empty).
bool PrepareAutoUpdateCache(const std::string& userDataFolder, std::string& packagePath);

// Installs the component package when it is newer than the installed component: the older one
// is removed first and its schedule and notification type are carried over to the new one,
// which is then registered for this runtime build. Returns an AutoUpdateResult or msiexec's
// exit code. A package that asks for a restart (3010) is installed: it is set up and
// registered like any other. With `held`, the package path must still name the held file when
// msiexec is given it (kAutoUpdateUnexpectedError otherwise).
int InstallAutoUpdate(bool oemUpdate, const std::string& packagePath, bool enabled, const HeldPackage* held = nullptr);

// Makes the update scheduler start with Windows: sets the Run value "KivQuorUpdateSched" (32-bit
// view) to the scheduler's path when it is missing; an existing value is left as it is.
// Registry failures throw.
void EnsureUpdateSchedulerRunEntry();

// Where the component's programs are: the 32-bit common files folder + "\Quor\Quor Update\".
std::string AutoUpdateProgramPath(const std::string& program);
