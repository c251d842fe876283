/*
 * Turns a version record into an ordered index and then a short name, using nothing but the
 * record's own fields.
 */
#include "OsVersion.h"

namespace {

const char* nameOfIndex(int index, bool workstation) {
    switch (index) {
        case 0: return "win32";
        case 1: return workstation ? "winxp" : "win2003";
        case 2: return workstation ? "winvista" : "winlong";
        case 3: return workstation ? "win7" : "win2008R2";
        case 4: return workstation ? "win8" : "win2012";
        case 5: return workstation ? "win81" : "win2012R2";
        default: return nullptr;
    }
}

}  // namespace

bool OsVersion::isAtLeast(uint32_t wantedMajor, uint32_t wantedMinor) const {
    return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

int OsVersion::osIndex() const {
    // The first bound the version misses decides, so the tests must stay in ascending order: 6.1
    // passes 5.1, 6.0 and 6.1, misses 6.2 and gives 3.
    if (!isAtLeast(5, 1)) return 0;
    if (!isAtLeast(6, 0)) return 1;
    if (!isAtLeast(6, 1)) return 2;
    if (!isAtLeast(6, 2)) return 3;
    if (!isAtLeast(6, 3)) return 4;
    if (!isAtLeast(6, 4)) return 5;
    return 6;
}

std::string OsVersion::osName() const {
    const char* known = nameOfIndex(osIndex(), workstation);
    // Index 6 has no entry in the table, so newer systems are named by number.
    std::string name = known ? known : std::to_string(major) + "." + std::to_string(minor);
    if (servicePackMajor > 0) name += "-sp" + std::to_string(servicePackMajor);
    return name;
}
