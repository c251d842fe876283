#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scrub/FamilyTable.h"

namespace {

using qscrub::FamilyTable;

// The id and content go in unescaped: content is meant to carry child elements, and a stray "<" or
// quote would change the document's structure.
std::string family(const std::string& id, const std::string& content) {
    return "<family id=\"" + id + "\">" + content + "</family>";
}

std::string document(const std::string& families) { return "<qrtVersions>" + families + "</qrtVersions>"; }

// Callers wrap the result in a ranges element themselves, which lets one row leave the wrapper
// out. Empty arguments give elements that are present but empty, a different case from missing
// ones.
std::string range(const std::string& min, const std::string& max) {
    return "<range><minVersion>" + min + "</minVersion><maxVersion>" + max + "</maxVersion></range>";
}

// 1.7.0: baseline 1.7.0_80, range 1.7.0_01 to 1.7.0_79 (a second range that would say
// otherwise); 1.6.0: baseline 1.6.0_45, no ranges.
const std::string kDocument = document(
    family("1.7.0", "<latestVersion>1.7.0_80</latestVersion><baselineVersion>1.7.0_80</baselineVersion>"
                    "<ranges>" + range("1.7.0_01", "1.7.0_79") + range("1.7.0_50", "1.7.0_60") + "</ranges>") +
    family("1.6.0", "<latestVersion>1.6.0_45</latestVersion><baselineVersion>1.6.0_45</baselineVersion>"));

TEST(FamilyTable, ReadsValuesWithTheirDefaults) {
    struct Row {
        const char* name;
        std::string document;
        const char* id;
        const char* latest;
        const char* baseline;
        const char* min;
        const char* max;
    };
    const Row rows[] = {
        {"all given", document(family("1.7.0", "<latestVersion>1.7.0_80</latestVersion><baselineVersion>1.7.0_71"
                                               "</baselineVersion><ranges>" + range("1.7.0_10", "1.7.0_79") + "</ranges>")),
         "1.7.0", "1.7.0_80", "1.7.0_71", "1.7.0_10", "1.7.0_79"},
        {"no ranges: min is the id, max the latest",
         document(family("1.6.0", "<latestVersion>1.6.0_45</latestVersion><baselineVersion>1.6.0_45</baselineVersion>")),
         "1.6.0", "1.6.0_45", "1.6.0_45", "1.6.0", "1.6.0_45"},
        {"empty elements keep the defaults",
         document(family("1.6.0", "<latestVersion></latestVersion><baselineVersion/><ranges>" +
                                      range("", "") + "</ranges>")),
         "1.6.0", "1.6.0", "1.6.0", "1.6.0", "1.6.0"},
        {"a range without maxVersion ends at the latest, not at the id",
         document(family("1.7.0", "<latestVersion>1.7.0_80</latestVersion><ranges><range><minVersion>1.7.0_10"
                                  "</minVersion></range></ranges>")),
         "1.7.0", "1.7.0_80", "1.7.0", "1.7.0_10", "1.7.0_80"},
        {"only the first range counts", kDocument, "1.7.0", "1.7.0_80", "1.7.0_80", "1.7.0_01", "1.7.0_79"},
        {"a range outside ranges is not read",
         document(family("1.7.0", "<latestVersion>1.7.0_80</latestVersion>" + range("1.7.0_10", "1.7.0_20"))),
         "1.7.0", "1.7.0_80", "1.7.0", "1.7.0", "1.7.0_80"},
        {"a later family replaces an earlier one",
         document(family("1.7.0", "<latestVersion>1.7.0_60</latestVersion>") +
                  family("1.7.0", "<latestVersion>1.7.0_80</latestVersion>")),
         "1.7.0", "1.7.0_80", "1.7.0", "1.7.0", "1.7.0_80"},
        {"siblings after the first family count whatever their name",
         document("<note>x</note>" + family("1.5.0", "<x/>") +
                  "<other id=\"1.7.0\"><latestVersion>1.7.0_80</latestVersion></other>"),
         "1.7.0", "1.7.0_80", "1.7.0", "1.7.0", "1.7.0_80"},
        {"declaration and blanks", "<?xml version=\"1.0\"?>\n<qrtVersions>\n  " +
                                       family("1.8.0", "<latestVersion>1.8.0_51-b16</latestVersion>") + "\n</qrtVersions>",
         "1.8.0", "1.8.0_51-b16", "1.8.0", "1.8.0", "1.8.0_51-b16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FamilyTable table = FamilyTable::read(row.document);
        const qscrub::FamilyInfo* info = table.find(std::string(row.id) + "_01");
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->id, QuorVersionDetails(row.id));
        EXPECT_EQ(info->latest, QuorVersionDetails(row.latest));
        EXPECT_EQ(info->baseline, QuorVersionDetails(row.baseline));
        EXPECT_EQ(info->min, QuorVersionDetails(row.min));
        EXPECT_EQ(info->max, QuorVersionDetails(row.max));
    }
}

// Text that is not XML, a foreign root and families without an id or without child nodes are
// passed over quietly. That differs from the next test, where a family is read but holds a bad
// version.
TEST(FamilyTable, DocumentsWithoutFamiliesGiveAnEmptyTable) {
    const std::string documents[] = {
        "",
        "not xml at all",
        "<otherRoot>" + family("1.7.0", "<latestVersion>1.7.0_80</latestVersion>") + "</otherRoot>",
        "<qrtVersions></qrtVersions>",
        "<qrtVersions><note>1.7.0</note></qrtVersions>",
        document("<family id=\"1.7.0\"></family><family id=\"1.7.0\"/>"),          // no child nodes
        document("<family><latestVersion>1.7.0_80</latestVersion></family>"),      // no id
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(FamilyTable::read(text).empty());
    }
}

TEST(FamilyTable, AVersionThatDoesNotParseEndsTheReading) {
    const std::string documents[] = {
        document(family("1.7.0", "<latestVersion>seven</latestVersion>")),
        document(family("1.7.0", "<baselineVersion>1.7.0_8x</baselineVersion>")),
        document(family("1.7.0", "<ranges>" + range("1.7", "1.7.0_79") + "</ranges>")),
        document(family("", "<latestVersion>1.7.0_80</latestVersion>")),
        document(family("1.6.0", "<latestVersion>1.6.0_45</latestVersion>") +
                 family("x", "<latestVersion>1.7.0_80</latestVersion>")),
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        EXPECT_THROW(FamilyTable::read(text), std::runtime_error);
    }
}

// An answer without a length ends wherever the connection broke off. A document cut before a
// family's maxVersion would take the latest version as the top of the range and recommend what
// the whole document does not: only a closed root is a document.
TEST(FamilyTable, ADocumentCutShortIsNoDocument) {
    const std::string whole = document(
        family("1.7.0", "<latestVersion>1.7.0_80</latestVersion><baselineVersion>1.7.0_80</baselineVersion>"
                        "<ranges>" + range("1.7.0_01", "1.7.0_40") + "</ranges>"));
    ASSERT_FALSE(FamilyTable::read(whole).isRecommended("1.7.0_45"));
    const std::string beforeMax = whole.substr(0, whole.find("<maxVersion>"));
    EXPECT_THROW(FamilyTable::read(beforeMax), std::runtime_error);
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        SCOPED_TRACE(cut);
        try {
            EXPECT_TRUE(FamilyTable::read(cut).empty());
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_THROW(FamilyTable::read("<qrtVersions>"), std::runtime_error);
    EXPECT_THROW(FamilyTable::read(whole.substr(0, whole.size() - 1)), std::runtime_error);
    EXPECT_TRUE(FamilyTable::read("<qrtVersions/>").empty());
}

TEST(FamilyTable, FindsTheFamilyByMajorMinorMicro) {
    const FamilyTable table = FamilyTable::read(kDocument);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_NE(table.find("1.7.0_45"), nullptr);
    EXPECT_NE(table.find("1.7.0"), nullptr);
    // Neither a three-digit update nor a build affects which family is found.
    EXPECT_NE(table.find("1.7.0_101-b03"), nullptr);
    // The third component differs, so the 1.7.0 family does not apply.
    EXPECT_EQ(table.find("1.7.1_45"), nullptr);
    EXPECT_EQ(table.find("1.8.0_51"), nullptr);
    // Text that is no version throws instead of returning null, which is kept for a valid version
    // whose family is not listed.
    EXPECT_THROW(table.find("garbage"), std::runtime_error);
}

// Both ends of a range are inclusive: for 1.7.0 the updates 01 and 79 are recommended, while plain
// 1.7.0 lies below and 80 above. 1.7.0_45 also lies outside the document's second range, 50 to 60,
// so a true result shows that the first one decides. The 1.6.0 family has no range and uses its
// defaults, from 1.6.0 to its latest 1.6.0_45, which makes 46 the first update refused.
TEST(FamilyTable, RecommendedWithinTheFirstRange) {
    const FamilyTable table = FamilyTable::read(kDocument);
    const struct {
        const char* version;
        bool recommended;
    } rows[] = {
        {"1.7.0_01", true},  {"1.7.0_45", true},  {"1.7.0_79", true},  {"1.7.0", false},
        {"1.7.0_80", false}, {"1.6.0", true},     {"1.6.0_20", true},  {"1.6.0_45", true},
        {"1.6.0_46", false}, {"1.5.0_22", true},  // no family: the rule only asks for listed ones
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(table.isRecommended(row.version), row.recommended);
    }
}

// The 1.8.0 family's baseline is above the installer's own 1.8.0_51, as it is once the next
// release is out: the runtime just installed must still never be offered, whatever its build.
TEST(FamilyTable, OutOfDateEntriesSortedWithTheirRecommendation) {
    const FamilyTable table = FamilyTable::read(
        document(family("1.7.0", "<latestVersion>1.7.0_80</latestVersion><baselineVersion>1.7.0_80</baselineVersion>"
                                 "<ranges>" + range("1.7.0_40", "1.7.0_79") + "</ranges>") +
                 family("1.6.0", "<latestVersion>1.6.0_45</latestVersion><baselineVersion>1.6.0_45</baselineVersion>") +
                 family("1.8.0", "<latestVersion>1.8.0_60</latestVersion><baselineVersion>1.8.0_60</baselineVersion>")));
    // The order is deliberately mixed so that the sorting shows. Of the eleven entries, four are
    // the current update in different builds and architectures, one is at its baseline and one has
    // no family, which leaves five.
    const std::vector<RuntimeEntry> inventory = {
        RuntimeEntry(QuorVersionDetails("1.7.0_45"), 64),
        RuntimeEntry(QuorVersionDetails("1.8.0_51"), 32),      // the current version, without build
        RuntimeEntry(QuorVersionDetails("1.6.0_20"), 32),
        RuntimeEntry(QuorVersionDetails("1.7.0_80"), 64),      // at the baseline: not out of date
        RuntimeEntry(QuorVersionDetails("1.5.0_22"), 32),      // family not listed
        RuntimeEntry(QuorVersionDetails("1.8.0_51"), 64),      // the current version, other arch
        RuntimeEntry(QuorVersionDetails("1.7.0_30"), 32),      // below the range
        RuntimeEntry(QuorVersionDetails("1.8.0_51-b16"), 64),  // the installer's own, as registered
        RuntimeEntry(QuorVersionDetails("1.7.0_45"), 32),
        RuntimeEntry(QuorVersionDetails("1.8.0_51-b13"), 32),  // the same release, another build
        RuntimeEntry(QuorVersionDetails("1.8.0_45"), 64),      // an older update of the same family
    };
    const std::vector<RuntimeEntry> result = table.outOfDate(inventory, QuorVersionDetails("1.8.0_51"));
    // Versions ascend, and the two 1.7.0_45 entries stay in inventory order, 64-bit first. Being
    // out of date and being recommended are separate questions: 1.7.0_30 is below the baseline
    // 1.7.0_80 and so is returned, but it is also below the range's start 1.7.0_40, so its flags
    // are 1 where the others have 1 | 8 = 9.
    const struct {
        const char* version;
        int arch;
        uint32_t flags;
    } expected[] = {
        {"1.6.0_20", 32, RuntimeEntry::kListed | RuntimeEntry::kRecommendedForRemoval},
        {"1.7.0_30", 32, RuntimeEntry::kListed},
        {"1.7.0_45", 64, RuntimeEntry::kListed | RuntimeEntry::kRecommendedForRemoval},
        {"1.7.0_45", 32, RuntimeEntry::kListed | RuntimeEntry::kRecommendedForRemoval},
        {"1.8.0_45", 64, RuntimeEntry::kListed | RuntimeEntry::kRecommendedForRemoval},
    };
    // Fatal, since the loop indexes expected by the result's size.
    ASSERT_EQ(result.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < result.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result[i].version, QuorVersionDetails(expected[i].version));
        EXPECT_EQ(result[i].arch, expected[i].arch);
        EXPECT_EQ(result[i].flags, expected[i].flags);
    }
}

// Without a family there is no baseline to compare with, so even a runtime as old as 1.4.2_19 is
// left out.
TEST(FamilyTable, NothingIsOutOfDateForAnEmptyTable) {
    const std::vector<RuntimeEntry> inventory = {RuntimeEntry(QuorVersionDetails("1.4.2_19"), 32)};
    EXPECT_TRUE(FamilyTable::read("").outOfDate(inventory, QuorVersionDetails("1.8.0_51")).empty());
}

}  // namespace
