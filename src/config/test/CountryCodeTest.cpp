#include <gtest/gtest.h>

#include <string>

#include "config/CountryCode.h"

namespace {

// The neighbours of the letters in ASCII, bytes of other code pages and of UTF-8, and lengths
// other than two.
TEST(CountryCode, OnlyTwoAsciiLetters) {
    const struct {
        std::string value;
        bool country;
    } cases[] = {
        {"DE", true}, {"ch", true}, {"Az", true}, {"zA", true},
        {"", false}, {"D", false}, {"DEU", false}, {"@A", false}, {"A[", false}, {"`a", false}, {"a{", false},
        {"1A", false}, {"A ", false}, {"<b", false}, {std::string("A\0", 2), false}, {"\xC3\xA9", false},
        {"\xC4\xD6", false}, {"\x7F" "A", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isCountryCode(c.value), c.country) << c.value;
}

}  // namespace
