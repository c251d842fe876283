/*
 * Turns registry listings into flat entries, one for one and in order, building each version anew
 * from its text.
 */
#include "RuntimeInventory.h"

std::vector<RuntimeEntry> RuntimeInventory::fromInstalled(const std::vector<InstalledQuor>& installed) {
    std::vector<RuntimeEntry> entries;
    entries.reserve(installed.size());
    for (const InstalledQuor& runtime : installed)
        entries.emplace_back(QuorVersionDetails(toString(runtime.id.version)), runtime.id.arch, RuntimeEntry::kListed);
    return entries;
}
