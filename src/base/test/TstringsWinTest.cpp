#include <gtest/gtest.h>

#include "base/Tstrings.h"

namespace {

TEST(TstringsConversion, RoundTripsUtf8AndUtf16) {
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80";
    const std::wstring wide = tstrings::toUtf16(utf8);
    EXPECT_EQ(wide, L"Gr\u00fc\u00dfe \u20ac \U0001F600");
    EXPECT_EQ(tstrings::toUtf8(wide), utf8);
    EXPECT_EQ(tstrings::toUtf8(L""), "");
    EXPECT_EQ(tstrings::toUtf16(""), L"");
}

TEST(TstringsConversion, InvalidUtf8GivesEmptyText) {
    EXPECT_EQ(tstrings::toUtf16("\xC3\x28"), L"");
}

TEST(TstringsConversion, WholeConversionRefusesWhatWouldBeLost) {
    const struct {
        std::string utf8;
        bool whole;
    } cases[] = {
        {"", true},
        {"C:\\Z\xC3\xBCrich\\Q", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3\x28", false},                 // broken sequence
        {"\xED\xA0\x80", false},            // an encoded surrogate passes the plain-text test only
        {"\xF8\x88\x80\x80\x80", false},    // five-byte form, likewise
        {std::string("a\0b", 3), false},     // a NUL would end the wide string early
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tstrings::convertsWhole(c.utf8), c.whole) << c.utf8;
        if (c.whole) EXPECT_EQ(tstrings::toUtf8(tstrings::toUtf16Whole(c.utf8)), c.utf8);
        else EXPECT_THROW(tstrings::toUtf16Whole(c.utf8), std::invalid_argument) << c.utf8;
    }
}

TEST(TstringsConversion, AnsiUsesTheSystemCodePage) {
    EXPECT_EQ(tstrings::toAnsi(L"plain ascii"), "plain ascii");
    EXPECT_EQ(tstrings::utf8ToAnsi("C:\\Quor"), "C:\\Quor");
    // A character outside the code page becomes its default character, never an error.
    EXPECT_FALSE(tstrings::toAnsi(L"\u4e2d").empty());
}

}  // namespace
