#include <gtest/gtest.h>

#include "config/ReportConfigError.h"

namespace {

// Silent reports never show a window, so they can run unattended; the shown ones are driven
// through the real installer in the scenarios.
TEST(ReportConfigError, OnlySuccessIsTrue) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    EXPECT_TRUE(ReportConfigError(self, 0, "C:\\x.cfg", false));
    for (int code : {200, 300, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 3090, 12345})
        EXPECT_FALSE(ReportConfigError(self, code, "C:\\x.cfg", true, {4})) << code;
}

}  // namespace
