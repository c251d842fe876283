#include <gtest/gtest.h>

#include "settings/StrictUtf8.h"

namespace {

// What the system's wide conversion refuses is refused here, and what reaches a wide call whole.
TEST(StrictUtf8, RefusesWhatTheWideConversionRefuses) {
    const struct {
        std::string text;
        bool valid;
        bool whole;
    } cases[] = {
        {"", true, true},
        {"plain", true, true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", true, true},  // two, three and four bytes
        {std::string("a\0b", 3), true, false},                // a NUL ends the wide string
        {"\xC0\xAF", false, false},                           // overlong
        {"\xE0\x80\xAF", false, false},                       // overlong
        {"\xED\xA0\x80", false, false},                       // an encoded surrogate
        {"\xF4\x90\x80\x80", false, false},                   // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false, false},               // a five-byte form
        {"\xE2\x82", false, false},                           // cut off
        {"\x80", false, false},                               // a continuation byte alone
    };
    for (const auto& c : cases) {
        std::u32string points;
        EXPECT_EQ(strict_utf8::decode(c.text, points), c.valid) << c.text;
        EXPECT_EQ(strict_utf8::convertsWhole(c.text), c.whole) << c.text;
    }
    std::u32string points;
    ASSERT_TRUE(strict_utf8::decode("a\xC3\xA9\xF0\x9D\x84\x9E", points));
    EXPECT_EQ(points, std::u32string({U'a', U'\u00E9', U'\U0001D11E'}));
}

}  // namespace
