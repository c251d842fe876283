/*
 * Reads string and data resources from the running test program itself, so the ids and texts
 * expected here must agree with the resources linked into it. The first two tests cover the
 * system's pick of language and a named language; the last one covers Resource directly, with its
 * error texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "locale/StringResource.h"

namespace {

HINSTANCE self() { return GetModuleHandleW(nullptr); }

// Ids 2040 to 2042 share block 128, as entries 8 to 10. The block exists, so its empty entries
// read as "" and not as the fallback; 9999 falls in block 625, which is missing, and does give the
// fallback.
TEST(StringResource, ReadsStoredTextsAndFallsBackForMissingBlocks) {
    EXPECT_EQ(StringResource(2042, self()).wide(L"x"), L"Stored text \u00fcber");
    // The literal is split because a hex escape takes in all hex digits after it, and "b" and "e"
    // are such digits.
    EXPECT_EQ(StringResource(2042, self()).string("x"), "Stored text \xFC" "ber");  // ANSI 1252
    EXPECT_EQ(StringResource(2040, self()).string("x"), "");
    EXPECT_EQ(StringResource(2041, self()).string("x"), "");
    EXPECT_EQ(StringResource(9999, self()).string("x"), "x");
    EXPECT_EQ(StringResource(9999, self()).wide(L"w"), L"w");
    // UTF-8 keeps what the code page would lose; a missing string is empty.
    EXPECT_EQ(StringResource(2042, self()).utf8(), "Stored text \xC3\xBC" "ber");
    EXPECT_EQ(StringResource(9999, self()).utf8(), "");
}

TEST(StringResource, ReadsTheNamedLanguageWhateverTheSystemPicks) {
    // German (0x0407) has to reach its text through 0x0007. The French row expects the same text
    // as the English one, so it relies on the system picking that text for the thread.
    const struct {
        LANGID language;
        const wchar_t* text;
    } cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), L"Gespeicherter Text"},  // through the neutral table
        {MAKELANGID(LANG_GERMAN, SUBLANG_NEUTRAL), L"Gespeicherter Text"},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), L"traditional"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Stored text \u00fcber"},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), L"Stored text \u00fcber"},  // none: the system's pick
    };
    for (const auto& c : cases) EXPECT_EQ(StringResource(2042, self(), c.language).wide(L"x"), c.text) << c.language;
    // The same id is empty in the system's pick, so "first" can only come from the Traditional
    // Chinese table.
    EXPECT_EQ(StringResource(2040, self(), MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL)).wide(L"x"), L"first");
    // A named language does not change the outcome for a missing block: each step of the search
    // fails and the fallback is returned.
    EXPECT_EQ(StringResource(9999, self(), MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)).wide(L"w"), L"w");
}

TEST(Resource, FindsCustomResourcesAndNamesWhatIsMissing) {
    size_t size = 0;
    const void* data = Resource(7001, L"QRT_TEST_DATA", self()).getPtr(size);
    ASSERT_NE(data, nullptr);
    // The comparison below reads ten bytes by explicit length, since the data need not end in a
    // zero.
    ASSERT_GE(size, 10u);
    EXPECT_EQ(std::string(static_cast<const char*>(data), 10), "0123456789");
    try {
        Resource("NOPE", L"QRT_TEST_DATA", self()).getPtr(size);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot find resource (name='NOPE', type='QRT_TEST_DATA')"));
    }
    try {
        // Both the id and the type are integers here, so the message must show them as "#" and a
        // number.
        Resource(7002, RT_RCDATA, self()).getPtr(size);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("(name='#7002', type='#10')"));
    }
}

}  // namespace
