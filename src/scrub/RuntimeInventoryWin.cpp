/*
 * Gathers the installed runtimes of both registry views and builds the installer's own entry,
 * whose architecture follows the running program, not the Windows edition.
 */
#include "RuntimeInventory.h"
#include "runtimes/QuorEnvironment.h"
#include "system/SysInfo.h"

std::vector<RuntimeEntry> RuntimeInventory::listInstalled() {
    return fromInstalled(QuorEnvironment::list(QuorEnvironment::kRuntimes | QuorEnvironment::kView32 |
                                               QuorEnvironment::kView64));
}

RuntimeEntry RuntimeInventory::installerEntry(const std::string& fullVersion) {
    return RuntimeEntry(QuorVersionDetails(fullVersion), IsRunning32Bit() ? 32 : 64, RuntimeEntry::kListed);
}
