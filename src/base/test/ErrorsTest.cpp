/*
 * Pins down the text that errors carry: the function name cut from a compiler signature, the file
 * name cut from a path, the location prefix of a thrown error and the joining of two messages. The
 * signature helpers are fed both real __PRETTY_FUNCTION__ values and handwritten strings, so forms
 * this compiler does not produce here are covered too.
 */
#include <gtest/gtest.h>

#include "base/MessageJoin.h"
#include "base/SourceLocation.h"
#include "base/VekError.h"

namespace example {
struct Widget {
    std::string name() const { return qualifiedFunctionName(__PRETTY_FUNCTION__); }
    // A template's signature also lists its type arguments after the parameter list; the expected
    // name holds neither.
    template <class T>
    static std::string convert(T) { return qualifiedFunctionName(__PRETTY_FUNCTION__); }
};
}  // namespace example

namespace {

std::string anonymousName() { return qualifiedFunctionName(__PRETTY_FUNCTION__); }

TEST(SourceLocation, QualifiedFunctionNames) {
    EXPECT_EQ(example::Widget().name(), "example::Widget::name");
    EXPECT_EQ(example::Widget::convert(1), "example::Widget::convert");
    EXPECT_EQ(anonymousName(), "`anonymous-namespace'::anonymousName");
    EXPECT_EQ(qualifiedFunctionName("int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)"), "WinMain");
    // The return type contains a space, a comma and "::" of its own, so cutting at the first space
    // or comma would give a wrong name.
    EXPECT_EQ(qualifiedFunctionName("std::map<int, std::string> ns::f(int)"), "ns::f");
}

TEST(SourceLocation, FileNamePartAfterEitherSlash) {
    EXPECT_STREQ(fileNamePart("C:\\src\\a\\File.cpp"), "File.cpp");
    EXPECT_STREQ(fileNamePart("/home/src/b/Other.h"), "Other.h");
    EXPECT_STREQ(fileNamePart("mixed/dir\\Last.cc"), "Last.cc");
    EXPECT_STREQ(fileNamePart("plain.cpp"), "plain.cpp");
}

TEST(VekError, PrefixesWhereItWasRaised) {
    try {
        // A handmade location makes the complete text predictable; QRT_THROW would bring in this
        // file's own line number.
        throwVekError(std::logic_error("broken"), SourceLocation{"/x/y/Thing.cpp", 42, "ns::Thing::run"});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Thing.cpp(42) at ns::Thing::run(): broken");
    }
}

TEST(VekError, CaughtAsItsStandardBase) {
    EXPECT_THROW(QRT_THROW(std::length_error("too long")), std::length_error);
    // VekError<T> derives from T, so a handler for a base of T, here logic_error for
    // invalid_argument, catches it as well.
    EXPECT_THROW(QRT_THROW(std::invalid_argument("bad")), std::logic_error);
}

TEST(MessageJoin, Rules) {
    // Both halves lose their outer white space, and a full stop is added only when the first half
    // does not already end in punctuation such as ".", ":" or "?". If one half is blank, the other
    // stands alone without a separator.
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"Copy failed.", "Disk full", "Copy failed. Disk full"},
        {"Copy failed", "Disk full", "Copy failed. Disk full"},
        {"Copy failed:  \t", "  Disk full \n", "Copy failed: Disk full"},
        {"Copy failed?", "x", "Copy failed? x"},
        {"Copy failed", "   ", "Copy failed"},
        {"", "  Disk full ", "Disk full"},
        {"  ", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(joinMessages(c.first, c.second), c.joined) << c.first << "|" << c.second;
}

}  // namespace
