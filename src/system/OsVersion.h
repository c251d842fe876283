#pragma once

#include <cstdint>
#include <string>

// The parts of the operating-system version record that the installer's decisions use. Kept
// apart from the system query so that the index and name rules can be checked for any version.
struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint16_t servicePackMajor = 0;
    uint16_t servicePackMinor = 0;
    bool workstation = false;

    // Major greater, or the same major and minor greater or equal.
    bool isAtLeast(uint32_t wantedMajor, uint32_t wantedMinor) const;
    // 0 older than 5.1; 1 XP/2003; 2 Vista/2008; 3 7/2008 R2; 4 8/2012; 5 8.1/2012 R2; 6 newer.
    int osIndex() const;
    // The name sent with the metrics, such as "win7-sp1", "win2008R2" or "10.0".
    std::string osName() const;
};
