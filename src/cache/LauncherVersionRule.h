#pragma once

#include "system/FileUtils.h"

// A runtime launcher ("quor.exe" and its siblings) in a system folder that belongs to a runtime
// of version 8 update 20 or newer: such launchers are left behind by earlier installs and must
// not shadow the installed runtime.
bool isStrayLauncherVersion(const FileUtils::FileVersion& version);
