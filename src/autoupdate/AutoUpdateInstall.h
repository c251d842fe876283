#pragma once

#include <windows.h>

#include <string>

class HeldFolders;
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
// installs it (InstallAutoUpdate). Never ends the process: a folder that cannot be made or is
// a link gives kAutoUpdateCacheFolderFailed, a package that cannot be written or held
// kAutoUpdateUnexpectedError (both logged).
int PrepareAndInstallAutoUpdate(HINSTANCE instance, bool oemUpdate, bool enabled);

// Creates and holds (HeldFolders) "<userDataFolder>\Ostrane\", "...\Quor\" and "...\AU\" and
// gives the package path in the last one. False (logged) when a folder cannot be created or is
// a link, or the user data folder is unknown (empty).
bool PrepareAutoUpdateCache(const std::string& userDataFolder, HeldFolders& folders, std::string& packagePath);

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
