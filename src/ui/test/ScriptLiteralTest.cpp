#include "ui/ScriptLiteral.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* literal;
};

// Every character a script string literal cannot hold as it is, and text that stays.
const Case kCases[] = {
    {"Quor 7 Update 45 (64-bit)", "Quor 7 Update 45 (64-bit)"},
    {"", ""},
    {"it's", "it\\x27s"},
    {"say \"hi\"", "say \\x22hi\\x22"},
    {"C:\\Quor\\", "C:\\\\Quor\\\\"},
    {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
    {"</script><b>", "\\x3c/script\\x3e\\x3cb\\x3e"},
    {"line\xE2\x80\xA8sep\xE2\x80\xA9para", "line\\u2028sep\\u2029para"},
    {"Qu\xC3\xB6r \xE6\x97\xA5\xE6\x9C\xAC", "Qu\xC3\xB6r \xE6\x97\xA5\xE6\x9C\xAC"},
    {"\xE2\x80", "\xE2\x80"},  // a cut-off sequence is passed on, never read past its end
    {"x\x7fy\x01", "x\\x7fy\\x01"},
    {"'); alert(1); ('", "\\x27); alert(1); (\\x27"},
};

TEST(ScriptLiteralTest, EscapesWhatALiteralCannotHold) {
    for (const Case& c : kCases) EXPECT_EQ(ui::scriptLiteral(c.text), c.literal) << c.text;
}

TEST(ScriptLiteralTest, KeepsTextWithAnEmbeddedNul) {
    EXPECT_EQ(ui::scriptLiteral(std::string("a\0b", 3)), "a\\x00b");
}

}  // namespace
