#pragma once

#include <cstdint>
#include <string>

#include "version/Version.h"

// One installed runtime in the out-of-date removal's flat list.
struct RuntimeEntry {
    enum Flags : uint32_t {
        kListed = 1,                  // on every entry of the inventory
        kRecommendedForRemoval = 8,   // added by the out-of-date rule
    };

    RuntimeEntry(const QuorVersionDetails& runtimeVersion, int32_t bits, uint32_t entryFlags = kListed)
        : version(runtimeVersion), arch(bits), flags(entryFlags) {}

    // Same architecture and the same version in all five components.
    bool isSameRuntime(const RuntimeEntry& other) const { return arch == other.arch && version == other.version; }

    // The version without its build, such as "1.7.0_45".
    std::string versionText() const;
    // Such as "Quor 7 Update 45 (64-bit)".
    std::string displayText() const;

    QuorVersionDetails version;
    int32_t arch;
    uint32_t flags;
};
