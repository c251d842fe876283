/*
 * Checks what ReportConfigError returns and what it shows the user. A recording prompt object
 * stands in for message boxes, so each test can count and inspect what was told.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/test/RecordingPrompts.h"
#include "config/ReportConfigError.h"

namespace {

using ::testing::HasSubstr;

TEST(ReportConfigError, OnlySuccessIsTrue) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    RecordingPrompts prompts;
    EXPECT_TRUE(ReportConfigError(self, 0, "C:\\x.cfg", prompts));
    EXPECT_TRUE(prompts.told.empty()) << "success tells nothing";
    // Every nonzero code must give false, including 12345, which has no message of its own.
    for (int code : {200, 300, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 3090, 12345})
        EXPECT_FALSE(ReportConfigError(self, code, "C:\\x.cfg", prompts, {4})) << code;
}

// What is told is an error with the message's text; an unknown code is only logged.
TEST(ReportConfigError, AMessageIsToldAsAnErrorAndAnUnknownCodeIsNot) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    RecordingPrompts prompts;
    ReportConfigError(self, 304, "C:\\x.cfg", prompts);
    // Ends the test if nothing was told, since told[0] is read next.
    ASSERT_EQ(prompts.told.size(), 1u);
    EXPECT_EQ(prompts.told[0].kind, Prompts::Kind::kError);
    EXPECT_FALSE(prompts.told[0].caption.empty());
    EXPECT_THAT(prompts.told[0].text, HasSubstr("C:\\x.cfg"));
    ReportConfigError(self, 12345, "C:\\x.cfg", prompts);
    // The recorder still holds the message for 304, so an unchanged count of one shows that 12345
    // added nothing.
    EXPECT_EQ(prompts.told.size(), 1u);
}

}  // namespace
