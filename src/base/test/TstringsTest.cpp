/*
 * Exercises the portable text helpers, mostly through tables of input and expected output that
 * concentrate on edges: empty text, empty delimiters, missing arguments and replacements that
 * contain what was searched for. The table loops print the input on failure, which tells the cases
 * apart.
 */
#include <gtest/gtest.h>

#include "base/Tstrings.h"

namespace {

TEST(TstringsFormat, FormatsLongResultsWhole) {
    // The result is 1505 characters long, enough to expose a fixed-size buffer or a cut-off
    // result.
    const std::string filler(1500, 'x');
    const std::string text = tstrings::format("<%s|%d>", filler.c_str(), 42);
    EXPECT_EQ(text, "<" + filler + "|42>");
}

TEST(TstringsFormat, NullFormatThrowsInvalidArgument) {
    // volatile hides the null from the compiler, which could otherwise warn about it or optimise
    // on it.
    const char* volatile none = nullptr;
    try {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        tstrings::format(none);
#pragma GCC diagnostic pop
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // Only part of the text is searched for, because QRT_THROW puts file name and line in
        // front. The function name shows that format itself rejects the null before reaching
        // vformat.
        EXPECT_NE(std::string(e.what()).find("tstrings::format(): Destination buffer can't be NULL"), std::string::npos)
            << e.what();
    }
}

TEST(TstringsSplit, KeepsEmptyParts) {
    using Parts = std::vector<std::string>;
    // For non-empty text and delimiter the number of parts is the number of delimiters plus one:
    // "a::b::" has two and gives three parts, the last one empty.
    const struct {
        const char* delimiter;
        const char* text;
        Parts parts;
    } cases[] = {
        {".", "1..2", {"1", "", "2"}},
        {".", "1.", {"1", ""}},
        {".", ".", {"", ""}},
        {".", "", {}},
        {"", "abc", {}},
        {"::", "a::b::", {"a", "b", ""}},
        {".", "abc", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tstrings::split(c.delimiter, c.text), c.parts) << c.text;
}

TEST(TstringsReplaceAll, DoesNotRescanReplacements) {
    // Each of the three letters is doubled once, giving six; rescanning the inserted text would
    // never finish.
    EXPECT_EQ(tstrings::replaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(tstrings::replaceAll("a-b-c", "-", ""), "abc");
    EXPECT_EQ(tstrings::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(tstrings::replaceAll("", "a", "b"), "");
}

TEST(TstringsTrim, RemovesOnlyTheGivenCharactersAtTheEnds) {
    EXPECT_EQ(tstrings::trim(" \t a b \t", " \t"), "a b");
    EXPECT_EQ(tstrings::trim(" \t  ", " \t"), "");
    EXPECT_EQ(tstrings::trim("", " "), "");
    // The characters to remove are a set given by the caller, not just white space.
    EXPECT_EQ(tstrings::trim("xax", "x"), "a");
}

TEST(TstringsCompare, CaseModes) {
    EXPECT_TRUE(tstrings::equalsText("INSTALLDIR", "installdir", tstrings::kIgnoreCase));
    EXPECT_FALSE(tstrings::equalsText("INSTALLDIR", "installdir", tstrings::kExact));
    // An unknown mode such as 7 falls back to the exact comparison.
    EXPECT_FALSE(tstrings::equalsText("INSTALLDIR", "installdir", 7));
    EXPECT_EQ(tstrings::toLower("MiXeD 123"), "mixed 123");
}

TEST(TstringsFillPlaceholders, TreatsMessagesAsTextNotFormats) {
    using Args = std::vector<std::string>;
    // Only "%s" and "%%" have a meaning; "%d" and "%n" must come out unchanged. Arguments may be
    // too few or too many, and the row with "%s" and "100%%" as arguments shows that inserted text
    // is not interpreted.
    const struct {
        const char* text;
        Args arguments;
        const char* filled;
    } cases[] = {
        {"Unable to open file %s.", {"C:\\x.cfg"}, "Unable to open file C:\\x.cfg."},
        {"File %s, line %s", {"a", "5"}, "File a, line 5"},
        {"File %s, line %s", {"a"}, "File a, line "},           // missing arguments are empty
        {"No placeholder", {"unused"}, "No placeholder"},
        {"100% sure, %d, %n, %", {"x"}, "100% sure, %d, %n, %"},  // stray % stays, reads nothing
        {"50%% of %s", {"it"}, "50% of it"},
        {"%s and %s", {"%s", "100%%"}, "%s and 100%%"},         // arguments are not searched again
        {"Gr\xC3\xBC\xC3\x9F %s", {"Z\xC3\xBCrich"}, "Gr\xC3\xBC\xC3\x9F Z\xC3\xBCrich"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(tstrings::fillPlaceholders(c.text, c.arguments), c.filled) << c.text;
}

TEST(TstringsToText, SignedAndUnsigned) {
    EXPECT_EQ(tstrings::toText(int32_t(-80)), "-80");
    // This is the largest 32-bit unsigned value; passing through a signed conversion would turn it
    // into -1.
    EXPECT_EQ(tstrings::toText(uint32_t(4294967295u)), "4294967295");
}

}  // namespace
