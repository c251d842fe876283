/*
 * Pins the exact text of the page calls, including the spaces and closing semicolons in which they
 * differ, then repeats the calls that take outside text with characters that could end a string
 * literal. Whole strings are compared, so a change in spacing or quoting fails here.
 */
#include "removal/PageScripts.h"

#include <gtest/gtest.h>

namespace {

using qscrub::PageScripts;

RuntimeEntry entry(const char* version, int arch) { return RuntimeEntry(QuorVersionDetails(version), arch); }

TEST(PageScriptsTest, CallsHaveThePagesForms) {
    EXPECT_EQ(PageScripts::addVersionItem(0, "Quor 7 Update 45 (64-bit)"), "addListItem('0','Quor 7 Update 45 (64-bit)');");
    EXPECT_EQ(PageScripts::updateListItems({{true, entry("1.6.0_45", 32)}, {false, entry("1.7.0_45", 64)}}),
              "updateListItems('10');");
    EXPECT_EQ(PageScripts::updateListItems({}), "");
    EXPECT_EQ(PageScripts::showProgressView(true), "showProgressView(1)");
    EXPECT_EQ(PageScripts::showProgressView(false), "showProgressView(0)");
    EXPECT_EQ(PageScripts::setStatus("Quor 6 Update 45 (32-bit)", 2, 3), "setStatus('Quor 6 Update 45 (32-bit)','2','3')");
    EXPECT_EQ(PageScripts::addSummaryItem("remainingList", "Quor 6"), "addListItem('remainingList', 'Quor 6');");
    EXPECT_EQ(PageScripts::addDrsItem("Quor 6"), "addListItem('Quor 6');");
}

// A name with quotes, a backslash or a line end stays one argument of one call.
TEST(PageScriptsTest, OutsideTextsCannotLeaveTheirLiteral) {
    // Once C++ has read it, the name holds four single quotes, a backslash and a line feed.
    // Unescaped, the first quote would end the argument and what follows would be read as script.
    const std::string name = "Q'); host.notify('next'); ('\\\n";
    // Quotes become \x27, the backslash is doubled and the line feed becomes \x0a; brackets and
    // semicolons stay, as they have no meaning inside a literal.
    const std::string escaped = "Q\\x27); host.notify(\\x27next\\x27); (\\x27\\\\\\x0a";
    EXPECT_EQ(PageScripts::addVersionItem(3, name), "addListItem('3','" + escaped + "');");
    EXPECT_EQ(PageScripts::setStatus(name, 1, 1), "setStatus('" + escaped + "','1','1')");
    EXPECT_EQ(PageScripts::addSummaryItem("uninstalledList", name), "addListItem('uninstalledList', '" + escaped + "');");
    EXPECT_EQ(PageScripts::addDrsItem(name), "addListItem('" + escaped + "');");
}

}  // namespace
