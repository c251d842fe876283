#include <windows.h>

#include <gtest/gtest.h>

#include "base/StrictUtf8.h"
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

// The strict check decides what converts, on every system; this system's own conversion, where
// invalid characters are errors, refuses exactly what it refuses.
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
        {"/q\xC0\x80", false},               // an overlong NUL, likewise
        {"\xF8\x88\x80\x80\x80", false},    // five-byte form, likewise
        {std::string("a\0b", 3), false},     // a NUL would end the wide string early
    };
    for (const auto& c : cases) {
        if (c.whole) EXPECT_EQ(tstrings::toUtf8(tstrings::toUtf16Whole(c.utf8)), c.utf8);
        else EXPECT_THROW(tstrings::toUtf16Whole(c.utf8), std::invalid_argument) << c.utf8;
        const bool valid = strict_utf8::isValid(c.utf8);
        EXPECT_EQ(tstrings::toUtf16(c.utf8).empty(), !valid || c.utf8.empty()) << c.utf8;
        if (c.utf8.empty()) continue;
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.utf8.data(),
                                              static_cast<int>(c.utf8.size()), nullptr, 0);
        EXPECT_EQ(units != 0, valid) << c.utf8;
    }
}

TEST(TstringsConversion, AnsiUsesTheSystemCodePage) {
    EXPECT_EQ(tstrings::toAnsi(L"plain ascii"), "plain ascii");
    EXPECT_EQ(tstrings::utf8ToAnsi("C:\\Quor"), "C:\\Quor");
    // A character outside the code page becomes its default character, never an error.
    EXPECT_FALSE(tstrings::toAnsi(L"\u4e2d").empty());
}

}  // namespace
