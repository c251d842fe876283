#pragma once

#include <cstdint>
#include <functional>

namespace au {

// When the component checks for updates: `frequency` holds one weekday bit in its lowest byte
// and one in its second byte; `hour` and `minute` the time of day.
struct Schedule {
    uint32_t frequency = 0;
    int hour = 0;
    int minute = 0;

    // A source of non-negative pseudo-random numbers.
    using RandomSource = std::function<unsigned()>;

    // The schedule used when the stored one cannot be read: a random weekday bit in each of
    // the two lowest bytes, a random hour below 24 and minute below 60.
    static Schedule random(const RandomSource& next);
    // The process's own generator, seeded once from the system's entropy source, so that the
    // machines that fall back do not all land on the same day and time.
    static unsigned systemRandom();
};

// 1 << day for a day of 0 to 6; throws std::out_of_range "(weekly) day value is out of range".
uint32_t weekdayBit(int day);

bool operator==(const Schedule& a, const Schedule& b);

}  // namespace au
