/*
 * Picks the newest installed version that is not this build's own, by sorting a private copy of
 * the list and walking it from the end.
 */
#include "LatestQrtKey.h"

#include <algorithm>

#include "version/Version.h"

bool latestOtherRuntime(std::vector<InstalledQuor> installed, const std::string& thisVersion, std::string& out) {
    std::stable_sort(installed.begin(), installed.end(), [](const InstalledQuor& a, const InstalledQuor& b) {
        return a.id.version < b.id.version;
    });
    // Both sides are cut to four components before they are compared, so another build of the same
    // version does not count as a different runtime.
    const QuorVersionDetails current = truncated(QuorVersionDetails(thisVersion), kWithoutBuild);
    for (auto entry = installed.rbegin(); entry != installed.rend(); ++entry) {
        const QuorVersionDetails version = truncated(entry->id.version, kWithoutBuild);
        if (version != current) {
            out = toString(version);
            return true;
        }
    }
    // An empty list or one with only this version ends here, and `out` is left untouched.
    return false;
}
