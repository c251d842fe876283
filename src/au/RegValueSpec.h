#pragma once

#include <string>

namespace au {

// Where the auto-update component keeps a policy value (all in the 32-bit registry view).
enum RegLocation {
    kMachinePolicy = 0,  // HKLM regnames::kPolicyKey
    kMachineQucheck = 1, // HKLM regnames::kPolicyKey\kPolicyCheckSubkey
    kUserPolicy = 2,     // HKCU regnames::kPolicyKey
};

// How a 32-bit policy value is stored.
enum Protection {
    kPlain = 0,             // REG_DWORD, the value itself
    kUserProtected = 1,     // REG_BINARY, the four bytes protected for the current user
    kMachineProtected = 2,  // REG_SZ, the four bytes protected for the machine, in Base64
};

struct RegValueSpec {
    int location;
    std::string name;
    int protection;

    // Where and how the value lives for a component of the given storage generation: before
    // the new format, components keep plain values in the policy key itself, so location 1
    // becomes 0 and protection 2 becomes 0 (protection 1 stays). Throws std::logic_error
    // "unknown reg location" or "unknown encryptionType" for values outside the tables.
    RegValueSpec resolved(bool newFormat) const;
};

// The values the installer carries over when it upgrades the component.
extern const RegValueSpec kFrequency;
extern const RegValueSpec kUpdateSchedule;
extern const RegValueSpec kUpdateMin;
extern const RegValueSpec kNotifyDownload;
extern const RegValueSpec kNotifyInstall;

}  // namespace au
