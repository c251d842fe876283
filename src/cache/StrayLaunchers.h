#pragma once

#include <string>
#include <vector>

// Deletes the runtime launchers "quor.exe", "quorw.exe" and "quorws.exe" of version 8 update 20
// or newer from each folder, in that order; a launcher in use is deleted at the next restart.
// A launcher without version information, or one that can neither be deleted nor scheduled,
// throws.
void RemoveStrayRuntimeLaunchersIn(const std::vector<std::string>& folders);

// The same for the 64-bit and the 32-bit system folder on 64-bit Windows, for the system folder
// alone on 32-bit Windows (see launcherFolders).
void RemoveStrayRuntimeLaunchers();
