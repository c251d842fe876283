/*
 * Checks the order of the product codes tried for a removal, and the msiexec arguments and exit
 * codes that go with it. The expected codes are computed with QCleaner::getProductGUID rather than
 * written out, so the tests pin down order and number, not the format of a code.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scrub/ProductCodeSequence.h"
#include "scrub/QCleaner.h"
#include "scrub/QuorScrub.h"

namespace {

using qscrub::QCleaner;
using qscrub::QuorScrub;

// Every code the sequence gives, in order.
std::vector<std::string> allCodes(const std::string& version, int arch) {
    qscrub::ProductCodeSequence sequence(version, arch);
    std::vector<std::string> codes;
    std::string code;
    while (sequence.next(code)) codes.push_back(code);
    return codes;
}

TEST(QuorScrubCodes, UsualCodeThenFamilyFormDownToUpdateZero) {
    const struct {
        const char* version;
        int arch;
        // One usual code plus, from 1.6.0_10 on, one family code for each update down to 0:
        // 1.7.0_45 gives 1 + 46 = 47. With the cap at 999 the most is 1 + 1000 = 1001.
        size_t attempts;
        const char* firstFamilyForm;  // the family form's first update, null when none is tried
    } rows[] = {
        {"1.4.2_19", 32, 1, nullptr}, {"1.5.0_22", 64, 1, nullptr}, {"1.6.0_07", 32, 1, nullptr},
        {"1.6.0_10", 64, 12, "1.6.0_10"}, {"1.7.0_45", 32, 47, "1.7.0_45"}, {"1.7.0_45", 64, 47, "1.7.0_45"},
        {"1.8.0", 64, 2, "1.8.0_0"}, {"1.7.0_101", 32, 103, "1.7.0_101"},
        // The update number comes from the registry: the family form covers updates 999 to 0 at most.
        {"1.7.0_999", 64, 1001, "1.7.0_999"}, {"1.7.0_1000", 64, 1001, "1.7.0_999"},
        {"1.7.0_2147483647", 32, 1001, "1.7.0_999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        const std::vector<std::string> codes = allCodes(row.version, row.arch);
        // A wrong count ends the test here, since codes[1] below could be out of range.
        ASSERT_EQ(codes.size(), row.attempts);
        EXPECT_EQ(codes.front(), QCleaner::getProductGUID(row.version, row.arch, false));
        if (row.firstFamilyForm != nullptr) {
            EXPECT_EQ(codes[1], QCleaner::getProductGUID(row.firstFamilyForm, row.arch, true));
            const std::string release = std::string(row.firstFamilyForm).substr(0, 5);
            EXPECT_EQ(codes.back(), QCleaner::getProductGUID(release + "_0", row.arch, true));
        }
    }
}

TEST(QuorScrubCodes, FamilyFormCodesCountDown) {
    const std::vector<std::string> codes = allCodes("1.7.0_45", 64);
    EXPECT_EQ(codes[1], QCleaner::getProductGUID("1.7.0_45", 64, true));
    EXPECT_EQ(codes[2], QCleaner::getProductGUID("1.7.0_44", 64, true));
    // From index 1 on, the update is 46 minus the index, so 37 gives update 9, written without a
    // leading zero.
    EXPECT_EQ(codes[37], QCleaner::getProductGUID("1.7.0_9", 64, true));
    EXPECT_EQ(codes.back(), QCleaner::getProductGUID("1.7.0_0", 64, true));
    EXPECT_EQ(allCodes("1.7.0_2147483647", 64).back(), codes.back());
    // A build in the version text does not change the codes.
    EXPECT_EQ(allCodes("1.7.0_45-b18", 64), codes);
}

TEST(QuorScrubCodes, OldOrBadVersionsThrowBeforeAnyCode) {
    // The constructor itself throws, so a caller never gets a first code to run.
    EXPECT_THROW(qscrub::ProductCodeSequence("1.4.1_07", 32), std::runtime_error);
    EXPECT_THROW(qscrub::ProductCodeSequence("one", 32), std::runtime_error);
}

TEST(QuorScrubCodes, CommandAndSuccessCodes) {
    EXPECT_EQ(QuorScrub::uninstallArguments("{X}"), "REBOOT=Suppress /x {X} /qn");
    const struct {
        int32_t code;
        // Just 0 and 3010 count as success; the neighbour 3011 shows that the match is exact and
        // not a range.
        bool success;
    } rows[] = {{0, true}, {3010, true}, {1605, false}, {1603, false}, {-1, false}, {3011, false}, {1641, false}};
    for (const auto& row : rows) EXPECT_EQ(QuorScrub::isSuccessExitCode(row.code), row.success) << row.code;
}

}  // namespace
