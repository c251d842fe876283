/*
 * Pins the table from result codes to string-table ids and argument kinds, and the text that
 * stands for a malformed line.
 */
#include <gtest/gtest.h>

#include "config/ConfigErrorMessages.h"

namespace {

TEST(ConfigErrorMessages, EveryResultCodeHasItsMessage) {
    using A = ConfigErrorMessage;
    const struct {
        int code;
        unsigned id;
        A::Arguments arguments;
    } cases[] = {
        {200, 3082, A::kEmpty}, {300, 3086, A::kLoggedOnly}, {304, 3075, A::kText},       {305, 3078, A::kText},
        {306, 3080, A::kEmpty}, {307, 3081, A::kText},       {308, 3083, A::kLoggedOnly}, {309, 3084, A::kLoggedOnly},
        {310, 3074, A::kEmpty}, {311, 3077, A::kEmpty},      {312, 3087, A::kEmpty},      {313, 3079, A::kTextAndLine},
        {314, 3076, A::kText},  {315, 3088, A::kText},       {3090, 3089, A::kText},      {0, 0, A::kNone},
        {303, 0, A::kNone},     {-80, 0, A::kNone},
    };
    // The last three rows are codes without a message: they give id 0 and kNone. Codes and ids are
    // separate numberings, as code 3090 with id 3089 shows.
    for (const auto& c : cases) {
        const ConfigErrorMessage message = configErrorMessageFor(c.code);
        EXPECT_EQ(message.messageId, c.id) << c.code;
        EXPECT_EQ(message.arguments, c.arguments) << c.code;
    }
}

TEST(ConfigErrorMessages, MalformedLineIsOneBasedOrAPlaceholder) {
    // Only the first index is used: zero-based 4 becomes "5" and 9 is ignored.
    EXPECT_EQ(malformedLineText({4, 9}), "5");
    EXPECT_EQ(malformedLineText({}), "<line number>");
}

}  // namespace
