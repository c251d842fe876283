/*
 * Checks the quoting of single property values and the joining of a whole command line, by
 * comparing exact strings.
 */
#include <gtest/gtest.h>

#include "msi/InstallCommandLine.h"

namespace {

// Only a blank or tab causes enclosing quotes: a value with just an inner quote has it doubled and
// stays bare, while one with both gets both treatments.
TEST(InstallCommandLine, QuotesValuesTheWayTheEngineReadsThem) {
    const struct {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"1", "1"},
        {"", "\"\""},
        {"C:\\Program Files\\Quor", "\"C:\\Program Files\\Quor\""},
        {"a\"b", "a\"\"b"},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"tab\there", "\"tab\there\""},
    };
    for (const auto& c : cases) EXPECT_EQ(msi::quotePropertyValue(c.value), c.quoted) << c.value;
}

TEST(InstallCommandLine, ExtraTextThenPropertiesInNameOrder) {
    msi::InstallAction action;
    action.extraCommandLine = "  REBOOT=Suppress \t";
    action.properties["SKIPLICENSE"] = "1";
    action.properties["INSTALLDIR"] = "C:\\Program Files\\Quor";
    action.properties["EMPTY"] = "";
    EXPECT_EQ(msi::commandLine(action), "REBOOT=Suppress EMPTY=\"\" INSTALLDIR=\"C:\\Program Files\\Quor\" SKIPLICENSE=1");

    // Free text of blanks alone counts as empty, so no separator is left before the first
    // property.
    msi::InstallAction blanks;
    blanks.extraCommandLine = "   ";
    EXPECT_EQ(msi::commandLine(blanks), "");
    blanks.properties["A"] = "b";
    EXPECT_EQ(msi::commandLine(blanks), "A=b");
}

}  // namespace
