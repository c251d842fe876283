#pragma once

#include <string>
#include <vector>

#include "RuntimeEntry.h"
#include "runtimes/InstalledQuor.h"

// The flat list of installed runtimes that the out-of-date removal works on.
class RuntimeInventory {
public:
    // Every installed runtime of both registry views, in the listing's order, flags kListed.
    static std::vector<RuntimeEntry> listInstalled();
    // The entries for runtimes as the registry listing gives them.
    static std::vector<RuntimeEntry> fromInstalled(const std::vector<InstalledQuor>& installed);
    // The installer's own runtime: its full version, 32-bit when the installer runs as a
    // 32-bit program, else 64-bit.
    static RuntimeEntry installerEntry(const std::string& fullVersion);
};
