#pragma once

#include <memory>
#include <string>
#include <vector>

#include "InstalledQuor.h"

// The Quor runtimes and development kits installed on the machine, read from the product's
// registry keys in the 32-bit and the 64-bit view.
class QuorEnvironment {
public:
    enum Flags : unsigned {
        kRuntimes = 0x01,
        kDevelopmentKits = 0x02,
        kView32 = 0x10,
        kView64 = 0x20,  // read only on an AMD64 machine
    };

    // Where a listing reads: the product's key below HKLM, and whether the machine has a
    // 64-bit registry view at all.
    struct Source {
        std::string softwareKey;
        bool has64BitView;
        static Source machine();
    };

    // The runtimes of one view (32 or 64); any other arch throws "unexpected arch: <n>".
    static std::vector<InstalledQuor> installedQrt(int arch);
    // 32-bit runtimes, 32-bit kits, 64-bit runtimes, 64-bit kits, as the flags select.
    static std::vector<InstalledQuor> list(unsigned flags);
    static std::vector<InstalledQuor> list(unsigned flags, const Source& source);

    // The first entry equal to `version` in its first four components (the build is ignored).
    static std::unique_ptr<InstalledQuor> findVersion(const std::vector<InstalledQuor>& installed,
                                                      const std::string& version);
    // The greatest version; on equal versions the smaller arch. Null for an empty list.
    static std::unique_ptr<InstalledQuor> newest(const std::vector<InstalledQuor>& installed);
};
