/*
 * Defines the policy values and maps a spec to the place and form used by a storage format. The
 * schedule values are protected for the machine, the notification flags are plain; for the old
 * format all five become plain values in the policy key.
 */
#include "RegValueSpec.h"

#include <stdexcept>

#include "base/VekError.h"

namespace au {

const RegValueSpec kFrequency{kMachineQucheck, "Frequency", kMachineProtected};
const RegValueSpec kUpdateSchedule{kMachineQucheck, "UpdateSchedule", kMachineProtected};
const RegValueSpec kUpdateMin{kMachineQucheck, "UpdateMin", kMachineProtected};
const RegValueSpec kNotifyDownload{kMachineQucheck, "NotifyDownload", kPlain};
const RegValueSpec kNotifyInstall{kMachineQucheck, "NotifyInstall", kPlain};

RegValueSpec RegValueSpec::resolved(bool newFormat) const {
    // Works on a copy, so the shared constants can be resolved again for either format.
    RegValueSpec result(*this);
    if (!newFormat) {
        if (result.location == kMachineQucheck) result.location = kMachinePolicy;
        if (result.protection == kMachineProtected) result.protection = kPlain;
    }
    // Runs for both formats: the mapping above replaces only numbers it knows, so a location of 7
    // still arrives here.
    if (result.location < kMachinePolicy || result.location > kUserPolicy)
        QRT_THROW(std::logic_error("unknown reg location"));
    if (result.protection < kPlain || result.protection > kMachineProtected)
        QRT_THROW(std::logic_error("unknown encryptionType"));
    return result;
}

}  // namespace au
