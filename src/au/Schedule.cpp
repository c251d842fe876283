/*
 * Builds random schedules from a given number source, offers a process-wide generator as such a
 * source, and compares schedules field by field.
 */
#include "Schedule.h"

#include <random>
#include <stdexcept>

#include "base/VekError.h"

namespace au {

uint32_t weekdayBit(int day) {
    // Also guards the shift, which is undefined for a negative count.
    if (day < 0 || day > 6) QRT_THROW(std::out_of_range("(weekly) day value is out of range"));
    return 1u << day;
}

Schedule Schedule::random(const RandomSource& next) {
    Schedule schedule;
    // Separate statements fix the order of the draws: 9, 15, 50 and 125 give days 2 and 1, hour 2
    // and minute 5.
    schedule.frequency = weekdayBit(static_cast<int>(next() % 7));
    schedule.frequency |= weekdayBit(static_cast<int>(next() % 7)) << 8;
    schedule.hour = static_cast<int>(next() % 24);
    schedule.minute = static_cast<int>(next() % 60);
    return schedule;
}

unsigned Schedule::systemRandom() {
    static std::minstd_rand generator{std::random_device{}()};
    return static_cast<unsigned>(generator());
}

bool operator==(const Schedule& a, const Schedule& b) {
    return a.frequency == b.frequency && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace au
