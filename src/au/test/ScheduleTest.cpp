/*
 * Checks the random schedule with scripted numbers for exact results and with the real generator
 * for its ranges, and then the limits of weekdayBit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "au/Schedule.h"

namespace {

// Hands out the given numbers in order.
au::Schedule::RandomSource scripted(std::vector<unsigned> numbers) {
    // The position is shared because std::function may be copied, and the copies must advance one
    // counter. A draw beyond the list throws from at().
    auto next = std::make_shared<size_t>(0);
    return [numbers, next]() { return numbers.at((*next)++); };
}

TEST(Schedule, RandomScheduleTakesDayBitsHourAndMinuteFromFourDraws) {
    // 9 % 7 is 2 and 15 % 7 is 1, giving 0x04 and 0x02 << 8; 50 % 24 is 2 and 125 % 60 is 5.
    const au::Schedule schedule = au::Schedule::random(scripted({9, 15, 50, 125}));
    EXPECT_EQ(schedule.frequency, 0x0204u);  // day 2 in the low byte, day 1 in the second
    EXPECT_EQ(schedule.hour, 2);
    EXPECT_EQ(schedule.minute, 5);

    // The highest results: 6 and 13 both give day 6, bit 0x40.
    const au::Schedule extremes = au::Schedule::random(scripted({6, 13, 23, 59}));
    EXPECT_EQ(extremes.frequency, 0x4040u);
    EXPECT_EQ(extremes.hour, 23);
    EXPECT_EQ(extremes.minute, 59);
}

TEST(Schedule, SystemRandomSchedulesStayInRange) {
    for (int i = 0; i < 500; ++i) {
        const au::Schedule schedule = au::Schedule::random(&au::Schedule::systemRandom);
        const uint32_t low = schedule.frequency & 0xff, second = (schedule.frequency >> 8) & 0xff;
        ASSERT_EQ(schedule.frequency >> 16, 0u);
        // A nonzero number has a single bit set when it shares none with itself minus one: 0x40 &
        // 0x3f is 0, but 0x06 & 0x05 is 4.
        ASSERT_TRUE(low != 0 && low < 0x80 && (low & (low - 1)) == 0) << schedule.frequency;
        ASSERT_TRUE(second != 0 && second < 0x80 && (second & (second - 1)) == 0) << schedule.frequency;
        ASSERT_TRUE(schedule.hour >= 0 && schedule.hour < 24);
        ASSERT_TRUE(schedule.minute >= 0 && schedule.minute < 60);
    }
}

TEST(Schedule, WeekdayBitsExistForDaysZeroToSix) {
    EXPECT_EQ(au::weekdayBit(0), 1u);
    EXPECT_EQ(au::weekdayBit(6), 64u);
    // -1 and 7 lie just outside the range; 31 would be a valid shift but is no weekday.
    for (const int day : {-1, 7, 31}) {
        try {
            au::weekdayBit(day);
            ADD_FAILURE() << day;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("(weekly) day value is out of range"), std::string::npos);
        }
    }
}

}  // namespace
