#include <gtest/gtest.h>

#include "base/StrictUtf8.h"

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
        EXPECT_EQ(strict_utf8::isValid(c.text), c.valid) << c.text;
        EXPECT_EQ(strict_utf8::withReplacements(c.text) == c.text, c.valid) << c.text;
        EXPECT_EQ(strict_utf8::convertsWhole(c.text), c.whole) << c.text;
    }
    std::u32string points;
    ASSERT_TRUE(strict_utf8::decode("a\xC3\xA9\xF0\x9D\x84\x9E", points));
    EXPECT_EQ(points, std::u32string({U'a', U'\u00E9', U'\U0001D11E'}));
}

// A faulty text shown: each byte that starts no valid sequence becomes U+FFFD, whatever
// follows it, and the valid characters around stay.
TEST(StrictUtf8, ShowsEachFaultyByteAsAReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"/q\xC0\x80", "/q" + r + r},
        {"REBOOT=\xED\xA0\x80", "REBOOT=" + r + r + r},
        {"\xC3\xA9\xFF\xC3\xA9", "\xC3\xA9" + r + "\xC3\xA9"},
        {"a\xE2\x82", "a" + r + r},
        {"\xF4\x90\x80\x80z", r + r + r + r + "z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strict_utf8::withReplacements(c.text), c.shown) << c.text;
        EXPECT_TRUE(strict_utf8::isValid(strict_utf8::withReplacements(c.text))) << c.text;
    }
}

}  // namespace
