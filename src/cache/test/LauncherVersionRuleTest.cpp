#include <gtest/gtest.h>

#include "cache/LauncherVersionRule.h"

namespace {

struct LauncherCase {
    FileUtils::FileVersion version;
    bool stray;
};

class LauncherVersions : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherVersions, Version8Update20AndNewerAreStray) {
    EXPECT_EQ(isStrayLauncherVersion(GetParam().version), GetParam().stray);
}

INSTANTIATE_TEST_SUITE_P(Versions, LauncherVersions,
                         ::testing::Values(LauncherCase{{8, 0, 510, 16}, true}, LauncherCase{{8, 0, 20, 1}, true},
                                           LauncherCase{{8, 0, 19, 99}, false}, LauncherCase{{8, 0, 11, 12}, false},
                                           LauncherCase{{7, 0, 800, 15}, false}, LauncherCase{{9, 0, 0, 1}, true},
                                           LauncherCase{{10, 0, 0, 0}, true}));

}  // namespace
