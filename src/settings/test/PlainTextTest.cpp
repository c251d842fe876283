#include <gtest/gtest.h>

#include "settings/PlainText.h"

namespace {

using settings_impl::isPlainText;

TEST(PlainText, FirstOffendingByteOrEnd) {
    const struct {
        std::string text;
        size_t result;
    } cases[] = {
        {"", 0},
        {"KEY=value", 9},
        {"caf\xC3\xA9", 5},                        // two-byte sequence
        {"\xE2\x82\xAC", 3},                       // three-byte sequence
        {"\xF0\x9F\x98\x80", 4},                   // four-byte sequence
        {"\xF8\x88\x80\x80\x80", 5},               // old five-byte form passes
        {"\xFC\x84\x80\x80\x80\x80", 6},           // old six-byte form passes
        {"\xC0\x80", 2},                           // overlong forms are not checked
        {"\xED\xA0\x80", 3},                       // nor surrogates
        {"ab\xFF", 2},                             // never a lead byte
        {"ab\xFE", 2},
        {"a\x80z", 1},                             // stray continuation byte
        {"abc\xC3", 3},                            // lead byte at the very end
        {"x\xE2\x82", 1},                          // sequence cut short by the end
        {"x\xE2\x41\x82", 1},                      // non-continuation inside a sequence
        {std::string("a\0b", 3), 3},               // NUL is ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainText(c.text), c.result) << c.text;
}

}  // namespace
