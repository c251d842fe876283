#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scrub/QCleaner.h"
#include "scrub/QuorScrub.h"

namespace {

using qscrub::QCleaner;
using qscrub::QuorScrub;

TEST(QuorScrubCodes, UsualCodeThenFamilyFormDownToUpdateZero) {
    const struct {
        const char* version;
        int arch;
        size_t attempts;
    } rows[] = {
        {"1.4.2_19", 32, 1}, {"1.5.0_22", 64, 1}, {"1.6.0_07", 32, 1},   // only ever the usual code
        {"1.6.0_10", 64, 12}, {"1.7.0_45", 32, 47}, {"1.7.0_45", 64, 47},
        {"1.8.0", 64, 2},     {"1.7.0_101", 32, 103},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        const std::vector<std::string> codes = QuorScrub::productCodesToTry(row.version, row.arch);
        ASSERT_EQ(codes.size(), row.attempts);
        EXPECT_EQ(codes.front(), QCleaner::getProductGUID(row.version, row.arch, false));
    }
}

TEST(QuorScrubCodes, FamilyFormCodesCountDown) {
    const std::vector<std::string> codes = QuorScrub::productCodesToTry("1.7.0_45", 64);
    EXPECT_EQ(codes[1], QCleaner::getProductGUID("1.7.0_45", 64, true));
    EXPECT_EQ(codes[2], QCleaner::getProductGUID("1.7.0_44", 64, true));
    EXPECT_EQ(codes[37], QCleaner::getProductGUID("1.7.0_9", 64, true));
    EXPECT_EQ(codes.back(), QCleaner::getProductGUID("1.7.0_0", 64, true));
    // A build in the version text does not change the codes.
    EXPECT_EQ(QuorScrub::productCodesToTry("1.7.0_45-b18", 64), codes);
}

TEST(QuorScrubCodes, OldOrBadVersionsThrow) {
    EXPECT_THROW(QuorScrub::productCodesToTry("1.4.1_07", 32), std::runtime_error);
    EXPECT_THROW(QuorScrub::productCodesToTry("one", 32), std::runtime_error);
}

TEST(QuorScrubCodes, CommandAndSuccessCodes) {
    EXPECT_EQ(QuorScrub::uninstallArguments("{X}"), "REBOOT=Suppress /x {X} /qn");
    const struct {
        int32_t code;
        bool success;
    } rows[] = {{0, true}, {3010, true}, {1605, false}, {1603, false}, {-1, false}, {3011, false}, {1641, false}};
    for (const auto& row : rows) EXPECT_EQ(QuorScrub::isSuccessExitCode(row.code), row.success) << row.code;
}

}  // namespace
