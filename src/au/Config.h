#pragma once

#include <memory>

#include "Schedule.h"
#include "ValueStore.h"

namespace au {

// The typed view of the component's update schedule and notification type. Reading never
// fails towards the caller: it falls back to a random schedule or to notification before
// download, and tries to store the fallback. Writing throws.
class Config {
public:
    enum NotifyType { kNotifyBeforeDownload = 0, kNotifyBeforeInstall = 1 };

    // On the registry of this machine, in the storage generation of a component of 2.8.0.0
    // or newer (`newFormat`) or of an older one. Windows only.
    explicit Config(bool newFormat);
    // On any store, with the random source of the fallback schedule.
    explicit Config(std::unique_ptr<ValueStore> store, Schedule::RandomSource random = &Schedule::systemRandom);

    // The stored schedule, or a new random one when it cannot be read; `ok` turns false only
    // when that random schedule could not be stored either.
    Schedule getSchedule(bool& ok);
    // Writes `Frequency`, `UpdateSchedule` and `UpdateMin` in that order.
    void setSchedule(const Schedule& schedule);

    // kNotifyBeforeInstall when only `NotifyInstall` is set, kNotifyBeforeDownload when only
    // `NotifyDownload` is; anything else is reset to kNotifyBeforeDownload.
    int getNotifyType();
    // Throws std::runtime_error "unknown notifyType" for a value that is not a NotifyType.
    void setNotifyType(int type);

private:
    std::unique_ptr<ValueStore> store_;
    Schedule::RandomSource random_;
};

}  // namespace au
