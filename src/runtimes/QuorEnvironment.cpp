/*
 * Both functions search a list that has already been read and never touch the registry. Each walks
 * the list once and hands back an independent copy of the chosen entry, or null.
 */
#include "QuorEnvironment.h"

std::unique_ptr<InstalledQuor> QuorEnvironment::findVersion(const std::vector<InstalledQuor>& installed,
                                                            const std::string& version) {
    const QuorVersionDetails wanted = truncated(QuorVersionDetails(version), kWithoutBuild);
    for (const InstalledQuor& entry : installed)
        if (truncated(entry.id.version, kWithoutBuild) == wanted) return std::make_unique<InstalledQuor>(entry);
    return nullptr;
}

std::unique_ptr<InstalledQuor> QuorEnvironment::newest(const std::vector<InstalledQuor>& installed) {
    const InstalledQuor* best = nullptr;
    for (const InstalledQuor& entry : installed) {
        // On a full tie the strict comparison keeps the earlier entry.
        if (!best || entry.id.version > best->id.version ||
            (entry.id.version == best->id.version && entry.id.arch < best->id.arch))
            best = &entry;
    }
    return best ? std::make_unique<InstalledQuor>(*best) : nullptr;
}
