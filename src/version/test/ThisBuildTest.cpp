#include <gtest/gtest.h>

#include "version/ThisBuild.h"
#include "version/Version.h"

namespace {

TEST(ThisBuild, ConstantsAreConsistent) {
    const QuorVersionDetails full(ThisBuild::kFullVersion);
    EXPECT_EQ(toString(truncated(full, kWithoutBuild)), ThisBuild::kVersion);
    EXPECT_EQ(full.build(), ThisBuild::kBuildNumber);
    EXPECT_NO_THROW(VersionDetails(ThisBuild::kAutoUpdateVersion));
    EXPECT_EQ(ThisBuild::arch(), sizeof(void*) == 8 ? 64 : 32);
}

}  // namespace
