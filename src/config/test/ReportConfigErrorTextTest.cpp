#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/ReportConfigError.h"
#include "base/Prompts.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

// The string table of this test holds stray printf directives: a message is text, filled only
// where it says %s, and never reads arguments that are not there.
TEST(ReportConfigErrorText, StringTableTextsAreNeverFormats) {
    const HINSTANCE self = GetModuleHandleW(nullptr);
    const struct {
        int code;
        const char* text;
        std::vector<unsigned> lines;
        const char* logged;
    } cases[] = {
        {304, "C:\\Z\xC3\xBCrich\\%s.cfg", {}, "Datei C:\\Z\xC3\xBCrich\\%s.cfg: 100% gelesen, %d%x%p, 50% \xC3\xBC" "brig."},
        {313, "C:\\a.cfg", {4}, "Datei C:\\a.cfg, Zeile 5, ."},
    };
    for (const auto& c : cases) {
        LogTail log;
        SilentPrompts quiet;
        EXPECT_FALSE(ReportConfigError(self, c.code, c.text, quiet, c.lines));
        EXPECT_THAT(log.text(), HasSubstr(c.logged)) << c.code;
    }
}

}  // namespace
