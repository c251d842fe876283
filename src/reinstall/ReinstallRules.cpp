/*
 * Parses build numbers and compares version families without touching the system.
 */
#include "ReinstallRules.h"

#include <climits>

#include "version/Version.h"

int leadingBuildNumber(const std::string& text) {
    long long build = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        build = build * 10 + (c - '0');
        // Checked after each digit, so the next multiplication starts from at most INT_MAX and
        // cannot overflow long long.
        if (build > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(build);
}

bool isFamilyUpgrade(const std::string& thisVersion, const std::string& newestVersion) {
    const QuorVersionDetails current = truncated(QuorVersionDetails(thisVersion), kFamily);
    const QuorVersionDetails newest = truncated(QuorVersionDetails(newestVersion), kFamily);
    // Strictly older: 1.8.0_20 and 1.8.0_51 both truncate to 1.8, which is no upgrade.
    return newest < current;
}
