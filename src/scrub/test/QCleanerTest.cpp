/*
 * Pins down the product codes that QCleaner::getProductGUID builds from a version, an architecture
 * and the family flag. A parameterised table covers the ranges where the code's form changes, a
 * second test spells out two complete codes, and the last checks which versions are refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scrub/QCleaner.h"

namespace {

using qscrub::QCleaner;

// Fixed beginnings of the three code forms. In the rows below this one serves 1.4.2, where the
// architecture does not appear in the code.
const std::string A = "E3B7C5D1-9A4F-4C2E-B8D6-5F1A7C";
// The same digits without the first two, whose place the architecture takes: "{32B7C5D1-...".
// Serves 1.5.0 and 1.6.0_07.
const std::string B = "B7C5D1-9A4F-4C2E-B8D6-5F1A7C";
// Serves the rows from 1.6.0_10 on, with ten characters left to fill.
const std::string C = "9D4E2A6B-C3F1-4B7D-A5E8-1C";

struct GuidCase {
    const char* version;
    int arch;
    bool family;
    std::string code;
};

class ProductGuid : public ::testing::TestWithParam<GuidCase> {};

TEST_P(ProductGuid, FollowsTheVersionRanges) {
    const GuidCase& c = GetParam();
    EXPECT_EQ(QCleaner::getProductGUID(c.version, c.arch, c.family), c.code) << c.version;
}

// For 1.7.0_45, 32-bit, the tail is 8, 32, 170, 45 and F0, or FF with the family flag. Updates 60,
// 65 and 79 of 1.7.0 start with 0 instead of 8. A three-digit update drops that first digit, so
// 1.7.0_101 gives 32, 170, 101, F0 and the length stays ten. A build such as b16 leaves no trace.
INSTANTIATE_TEST_SUITE_P(
    Versions, ProductGuid,
    ::testing::Values(GuidCase{"1.7.0_45", 32, false, "{" + C + "83217045F0}"},
                      GuidCase{"1.7.0_45", 32, true, "{" + C + "83217045FF}"},
                      GuidCase{"1.7.0_45", 64, false, "{" + C + "86417045F0}"},
                      GuidCase{"1.7.0_65", 32, false, "{" + C + "03217065F0}"},
                      GuidCase{"1.7.0_60", 64, false, "{" + C + "06417060F0}"},
                      GuidCase{"1.7.0_79", 32, false, "{" + C + "03217079F0}"},
                      GuidCase{"1.7.0_80", 32, false, "{" + C + "83217080F0}"},
                      GuidCase{"1.8.0_65", 32, false, "{" + C + "83218065F0}"},  // the 0 form is for 1.7 only
                      GuidCase{"1.6.0_07", 32, false, "{32" + B + "160070}"},
                      GuidCase{"1.6.0_07", 64, true, "{64" + B + "16007FF}"},
                      GuidCase{"1.6.0_10", 32, false, "{" + C + "83216010F0}"},
                      GuidCase{"1.5.0", 32, false, "{32" + B + "150000}"},
                      GuidCase{"1.4.2_19", 32, false, "{" + A + "142190}"},
                      GuidCase{"1.4.2", 64, false, "{" + A + "142000}"},
                      GuidCase{"1.7.0_09", 32, false, "{" + C + "83217009F0}"},
                      GuidCase{"1.7.0_101", 32, false, "{" + C + "32170101F0}"},
                      GuidCase{"1.8.0_100", 64, true, "{" + C + "64180100FF}"},
                      GuidCase{"1.8.0_51-b16", 64, false, "{" + C + "86418051F0}"}));

TEST(ProductGuid, MatchesTheStandInPackagesProductCodes) {
    // The stand-in runtime packages are built with these codes; uninstalling them relies on it.
    EXPECT_EQ(QCleaner::getProductGUID("1.8.0_51", 64, false), "{9D4E2A6B-C3F1-4B7D-A5E8-1C86418051F0}");
    EXPECT_EQ(QCleaner::getProductGUID("1.8.0_51", 32, false), "{9D4E2A6B-C3F1-4B7D-A5E8-1C83218051F0}");
}

TEST(ProductGuid, VersionsBelow142AreRefused) {
    // 1.4.1_99 shows that a high update does not make up for a lower third component.
    for (const char* version : {"1.4.1_99", "1.3.1", "1.4.1"}) {
        try {
            QCleaner::getProductGUID(version, 32, false);
            // Reached when nothing was thrown; without it an accepted version would pass
            // unnoticed.
            ADD_FAILURE() << version << " accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("qscrub::QCleaner::getProductGUID(): "
                                                           "Quor version less than 1.4.2 is not supported"));
        }
    }
    EXPECT_THROW(QCleaner::getProductGUID("junk", 32, false), std::runtime_error);
}

}  // namespace
