#pragma once

#include <string>

#include "base/Prompts.h"

// Whether this build may be installed over what is installed, looking only at the registry view
// of the installer of `arch` (32 or 64; the installer passes ThisBuild::arch()). Message boxes are
// told through the run's prompts.

// Whether the key of this build's version exists; on true `version` holds that version.
bool IsSameQRTVersionInstalled(int arch, std::string& version);
// Whether the installed build of `version` is not newer than this build. A key or a
// "BuildNumber" that cannot be read counts as newer.
bool IsSameOrOlderBuildInstalled(int arch, const std::string& version);
// Whether the installed runtime of `version` is a static install.
bool IsVersionStatic(const std::string& version, int arch);
// Uninstalls `version` through msiexec by its product code, when that is registered: the
// uninstaller's exit code, 0 when nothing was registered.
int CheckGUIDAndUninstall(const std::string& version, int arch, bool silent);
// 1 when a static install may not be replaced (`staticFlag` off), else the result of
// CheckGUIDAndUninstall.
int CheckStaticOrUninstallSameVersion(const std::string& version, bool staticFlag, bool silent, int arch);

// CheckReinstallCase's answer when what is installed may not be replaced and an interactive run
// has told the user so: the run ends with 0.
const int kReinstallRefusalShown = 2;

// 1: go on. 0: a newer build of this version is installed. -1: what is installed may not be
// replaced. kReinstallRefusalShown: the same, told to the user. Never ends the process.
// What it has to tell the user goes through `prompts` (a silent run's show nothing).
int CheckReinstallCase(int arch, bool staticFlag, bool silent, Prompts& prompts);

// Whether the newest installed runtime of `arch` belongs to an older family than this build.
bool IsThisAFamilyUpgrade(int arch);
