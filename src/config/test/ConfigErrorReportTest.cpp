#include <gtest/gtest.h>

#include "base/test/RecordingPrompts.h"
#include "config/ConfigErrorMessages.h"
#include "config/ReportConfigError.h"
#include "config/test/TableConfigMessages.h"

namespace {

// Which codes are told, with which message filled in how; the rest are only logged.
TEST(ConfigErrorReport, EachCodeIsToldWithItsMessageFilledIn) {
    TableConfigMessages messages;
    messages.texts[IDS_CONFIG_ERROR_TITLE] = "Title";
    messages.texts[IDS_CONFIG_MALFORMED] = "%s at line %s";
    const struct {
        int code;
        std::vector<unsigned> lines;
        const char* told;  // null: nothing told
    } cases[] = {
        {200, {}, "3082 %s"},        // shown as it stands
        {300, {}, nullptr},          // logged only
        {304, {}, "3075 C:\\x.cfg"},
        {305, {}, "3078 C:\\x.cfg"},
        {306, {}, "3080 %s"},
        {307, {}, "3081 C:\\x.cfg"},
        {308, {}, nullptr},
        {309, {}, nullptr},
        {310, {}, "3074 %s"},
        {311, {}, "3077 %s"},
        {312, {}, "3087 %s"},
        {313, {4}, "C:\\x.cfg at line 5"},
        {313, {}, "C:\\x.cfg at line <line number>"},
        {314, {}, "3076 C:\\x.cfg"},
        {315, {}, "3088 C:\\x.cfg"},
        {3090, {}, "3089 C:\\x.cfg"},
        {12345, {}, nullptr},        // unknown
    };
    for (const auto& c : cases) {
        RecordingPrompts prompts;
        EXPECT_FALSE(ReportConfigError(messages, c.code, "C:\\x.cfg", prompts, c.lines)) << c.code;
        if (!c.told) {
            EXPECT_TRUE(prompts.told.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(prompts.told.size(), 1u) << c.code;
        EXPECT_EQ(prompts.told[0].kind, Prompts::Kind::kError);
        EXPECT_EQ(prompts.told[0].caption, "Title");
        EXPECT_EQ(prompts.told[0].text, c.told) << c.code;
    }
    RecordingPrompts prompts;
    EXPECT_TRUE(ReportConfigError(messages, 0, "C:\\x.cfg", prompts));
    EXPECT_TRUE(prompts.told.empty());
}

// The boxes take 1023 UTF-16 units of message and 255 of title: a character outside the basic
// plane counts twice, and one that the cut splits leaves U+FFFD. Text that is not UTF-8 has no
// wide form: each faulty byte shows as U+FFFD, the rest of the message as it stands.
TEST(ConfigErrorReport, TextsAreCutInUtf16UnitsAndInvalidUtf8ShowsReplaced) {
    const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string title;
        std::string argument;
        std::string caption;
        std::string text;
    } cases[] = {
        {"T", std::string(1100, 'a'), "T", std::string(1023, 'a')},
        {std::string(300, 't'), "a", std::string(255, 't'), "a"},
        {"T", std::string(1022, 'a') + clef, "T", std::string(1022, 'a') + replacement},
        {"T", std::string(1021, 'a') + clef + "b", "T", std::string(1021, 'a') + clef},
        {"T", std::string(1020, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "T",
         std::string(1020, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {std::string(254, 't') + clef, "a", std::string(254, 't') + replacement, "a"},
        {"T", "a\xFF" "b", "T", "a" + replacement + "b"},
        {"T", "a\xED\xA0\x80", "T", "a" + replacement + replacement + replacement},  // an encoded surrogate
        {"T", "/q\xC0\x80", "T", "/q" + replacement + replacement},                     // an overlong NUL
        {"T", std::string(1022, 'a') + "\xFF\xFF", "T", std::string(1022, 'a') + replacement},
        {"T", std::string("a\0b", 3), "T", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        TableConfigMessages messages;
        messages.texts[IDS_CONFIG_ERROR_TITLE] = c.title;
        messages.texts[IDS_CONFIG_BAD_SWITCHES] = "%s";
        RecordingPrompts prompts;
        ReportConfigError(messages, 3090, c.argument, prompts);
        ASSERT_EQ(prompts.told.size(), 1u);
        EXPECT_EQ(prompts.told[0].caption, c.caption) << c.title.size();
        EXPECT_EQ(prompts.told[0].text, c.text) << c.argument.size();
    }
}

}  // namespace
