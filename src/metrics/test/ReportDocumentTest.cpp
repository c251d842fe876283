/*
 * Tests the building of a size-limited XML request whose values are escaped, cut or left out so
 * that the text stays well formed. Where single elements matter, the finished text is read back
 * through reportFields(), which does not undo the escaping, so expected values are given in
 * escaped form. The remaining cases compare the text itself, its length or the line made from it
 * by pingValues(). Each case builds its own documents, so none depends on another.
 */
#include <gtest/gtest.h>

#include <string>

#include "metrics/ReportDocument.h"
#include "metrics/test/ReportFields.h"

namespace {

// Unescaped, the fourth value would end evar42 early and add another evar8 element. The fifth
// shows that text which already looks escaped is escaped once more, so reading it back gives the
// original.
TEST(ReportDocument, EscapesMarkupSoEveryValueStaysOneElement) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"YY", "YY"},
        {"exists", "exists"},
        {"a&b", "a&amp;b"},
        {"</evar42><evar8>XX", "&lt;/evar42&gt;&lt;evar8&gt;XX"},
        {"&amp;", "&amp;amp;"},
        {"Zürich", "Zürich"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ReportDocument document;
        document.addText("evar42", c.value);
        document.add("evar8", "DE");
        const auto fields = reportFields(document.finish());
        // Must stop the test on a wrong count, because the next lines index both fields.
        ASSERT_EQ(fields.size(), 2u) << c.value;
        EXPECT_EQ(fields[0].second, c.written);
        EXPECT_EQ(fields[1], std::make_pair(std::string("evar8"), std::string("DE")));
    }
}

TEST(ReportDocument, StartsAndEndsAsTheCollectorExpects) {
    ReportDocument document;
    document.add("sc_xml_ver", "1.0");
    EXPECT_EQ(document.finish(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <request> <sc_xml_ver>1.0</sc_xml_ver></request>");
    EXPECT_EQ(document.finish().size(), document.text().size());  // finishing twice adds nothing
}

TEST(ReportDocument, FreeTextIsCutWithoutSplittingAnEntityOrACharacter) {
    EXPECT_EQ(ReportDocument::escapeWithin(std::string(100, 'x'), 64), std::string(64, 'x'));
    // The limit counts escaped bytes: the ampersand becomes a five-byte entity, and 62 + 5 exceeds
    // 64, so it is dropped whole.
    EXPECT_EQ(ReportDocument::escapeWithin(std::string(62, 'x') + "&", 64), std::string(62, 'x'));
    // The last letter takes two bytes in UTF-8, and 63 + 2 exceeds 64.
    EXPECT_EQ(ReportDocument::escapeWithin(std::string(63, 'x') + "ü", 64), std::string(63, 'x'));
    EXPECT_EQ(ReportDocument::cut("a<b", 4), "a");
}

TEST(ReportDocument, NeverExceedsItsLimitWhateverTheValues) {
    ReportDocument document;
    for (int i = 0; i < 40; ++i) {
        document.addText("evar" + std::to_string(i), std::string(3000, '&'));
        document.add("plain" + std::to_string(i), std::string(3000, 'x'));
    }
    document.addRemovalSummary("list1", "unqrt~0~1.7.0.45:64;uninstaller~ua100~XX");
    EXPECT_LE(document.finish().size(), ReportDocument::kMaxLength);
    // The end tag must survive even when the values offered exceed the limit.
    EXPECT_EQ(document.text().substr(document.text().size() - 10), "</request>");
}

// Counting from 100 keeps every line at 23 bytes for up to 900 lines. The closing status adds 20,
// so 100 lines give 2320 bytes.
std::string summaryOf(int lines) {
    std::string summary;
    for (int i = 0; i < lines; ++i) summary += "unqrt~-22~1.7.0." + std::to_string(100 + i) + ":32;";
    return summary + "uninstaller~ua100~XX";
}

TEST(ReportDocument, RemovalSummaryKeepsWholeLinesAndItsStatusWhenTooLong) {
    ReportDocument small;
    EXPECT_EQ(small.addRemovalSummary("list1", summaryOf(3)), summaryOf(3));

    ReportDocument big;
    big.add("filler", std::string(1000, 'x'));
    const std::string kept = big.addRemovalSummary("list1", summaryOf(100));
    EXPECT_LT(kept.size(), summaryOf(100).size());
    // The first 23 bytes are one whole line; the last two belong to the next.
    EXPECT_EQ(kept.substr(0, 25), "unqrt~-22~1.7.0.100:32;un");
    EXPECT_EQ(kept.substr(kept.size() - 21), ";uninstaller~ua100~XX");
    EXPECT_EQ(big.finish().size() <= ReportDocument::kMaxLength, true);
    EXPECT_EQ(reportFields(big.text()).back().second, kept);

    ReportDocument full;
    // The declaration, the request tags, the blanks and the filler's own tags take 76 of the 90
    // bytes left. The remaining 14 cannot hold even the 15 bytes of an empty list1 element, so the
    // summary is left out altogether.
    full.add("filler", std::string(ReportDocument::kMaxLength - 90, 'x'));
    EXPECT_EQ(full.addRemovalSummary("list1", summaryOf(5)), "");
    EXPECT_EQ(reportFields(full.finish()).size(), 1u);
}

// The name prop20 stays in the line while its value is blanked, both at the end of a document and
// between other elements.
TEST(ReportDocument, PingValuesShowNamesAndValuesWithoutThePassword) {
    ReportDocument document;
    document.add("pagename", "ic");
    document.add("prop20", "5a3f1c");
    EXPECT_EQ(ReportDocument::pingValues(document.finish()), "$pagename#ic$prop20#");

    ReportDocument report;
    report.add("sc_xml_ver", "1.0");
    report.add("prop20", "secretcode");
    report.add("evar8", "DE");
    const std::string line = ReportDocument::pingValues(report.finish());
    EXPECT_EQ(line, "$sc_xml_ver#1.0$prop20#$evar8#DE");
    EXPECT_EQ(line.find("secretcode"), std::string::npos);
}

}  // namespace
