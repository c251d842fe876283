#include <gtest/gtest.h>

#include "metrics/LatestQrtKey.h"

namespace {


struct LatestCase {
    std::vector<const char*> installed;
    const char* expected;  // null: none
};

class LatestOtherRuntime : public ::testing::TestWithParam<LatestCase> {};

TEST_P(LatestOtherRuntime, IsTheNewestVersionOtherThanThisOne) {
    std::vector<InstalledQuor> list;
    for (const char* version : GetParam().installed)
        list.push_back({ProductId(true, 64, QuorVersionDetails(version)), "", false});
    std::string out = "unchanged";
    EXPECT_EQ(latestOtherRuntime(list, "1.8.0_51", out), GetParam().expected != nullptr);
    EXPECT_EQ(out, GetParam().expected ? GetParam().expected : "unchanged");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LatestOtherRuntime,
    ::testing::Values(LatestCase{{}, nullptr}, LatestCase{{"1.8.0_51-b16"}, nullptr},
                      LatestCase{{"1.8.0_51-b17", "1.8.0_51-b12"}, nullptr},
                      LatestCase{{"1.7.0_80-b15", "1.8.0_51-b16", "1.8.0_20-b26"}, "1.8.0_20"},
                      LatestCase{{"1.8.0_60-b27", "1.8.0_51-b16"}, "1.8.0_60"},
                      LatestCase{{"1.6.0_45", "1.7.0_80-b15"}, "1.7.0_80"}));

}  // namespace
