/*
 * Reads and writes the schedule and the notification flags through a ValueStore, turning a failed
 * or inconsistent read into a usable default. Both getters work in two stages: the read runs in
 * one try block, and when it throws, the fallback goes through the matching setter in a second
 * one, so a std::exception from the store ends in the log and not in the caller. The setters have
 * no such guard and let store errors pass.
 */
#include "Config.h"

#include <stdexcept>

#include "base/Logger.h"
#include "base/VekError.h"

namespace au {

Config::Config(std::unique_ptr<ValueStore> store, Schedule::RandomSource random)
    : store_(std::move(store)), random_(std::move(random)) {}

Schedule Config::getSchedule(bool& ok) {
    ok = true;
    try {
        Schedule schedule;
        schedule.frequency = store_->getValue(kFrequency);
        schedule.hour = static_cast<int>(store_->getValue(kUpdateSchedule));
        schedule.minute = static_cast<int>(store_->getValue(kUpdateMin));
        return schedule;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        QRT_LOG_ERROR("getSchedule failed: " << error.what() << ", rescheduling");
    }
    // One unreadable value discards all three: the parts already read are lost with the local of
    // the try block, so the result never mixes stored and random parts.
    const Schedule schedule = Schedule::random(random_);
    try {
        setSchedule(schedule);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        ok = false;
    }
    return schedule;
}

void Config::setSchedule(const Schedule& schedule) {
    // Three separate writes: when a later one throws, the earlier ones stay in the store.
    store_->setValue(kFrequency, schedule.frequency);
    store_->setValue(kUpdateSchedule, static_cast<uint32_t>(schedule.hour));
    store_->setValue(kUpdateMin, static_cast<uint32_t>(schedule.minute));
}

int Config::getNotifyType() {
    try {
        const bool download = store_->getValue(kNotifyDownload) != 0;
        const bool install = store_->getValue(kNotifyInstall) != 0;
        // Equal flags, both set or both clear, take the path of a failed read: the throw is caught
        // just below and ends in the reset.
        if (download == install) QRT_THROW(std::runtime_error("inconsistent data"));
        return install ? kNotifyBeforeInstall : kNotifyBeforeDownload;
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
        QRT_LOG_ERROR("getNotifyType failed: " << error.what() << ", reset to default");
    }
    try {
        setNotifyType(kNotifyBeforeDownload);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    }
    return kNotifyBeforeDownload;
}

void Config::setNotifyType(int type) {
    // Checked before the first write, so an unknown type leaves both flags untouched.
    if (type != kNotifyBeforeDownload && type != kNotifyBeforeInstall) {
        QRT_LOG_ERROR("setNotifyType: unknown value: " << type);
        QRT_THROW(std::runtime_error("unknown notifyType"));
    }
    store_->setValue(kNotifyDownload, type == kNotifyBeforeDownload ? 1 : 0);
    store_->setValue(kNotifyInstall, type == kNotifyBeforeInstall ? 1 : 0);
}

}  // namespace au
