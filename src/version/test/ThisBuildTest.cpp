/*
 * Checks that the build constants agree with each other when run through the version parsers, and
 * that both architectures' choices hold whichever one the test is compiled for.
 */
#include <gtest/gtest.h>

#include "version/ThisBuild.h"
#include "version/Version.h"

namespace {

TEST(ThisBuild, ConstantsAreConsistent) {
    const QuorVersionDetails full(ThisBuild::kFullVersion);
    // Truncation marks the build as absent, so toString drops "-b16" and has to give kVersion
    // exactly.
    EXPECT_EQ(toString(truncated(full, kWithoutBuild)), ThisBuild::kVersion);
    EXPECT_EQ(full.build(), ThisBuild::kBuildNumber);
    EXPECT_NO_THROW(VersionDetails(ThisBuild::kAutoUpdateVersion));
    EXPECT_EQ(ThisBuild::arch(), sizeof(void*) == 8 ? 64 : 32);
}

TEST(ThisBuild, TheChoicesOfEachArchitecture) {
    struct Case {
        int arch;
        const char* cacheFolder;
        bool verifyPage;
        bool restartsBrowsers;
    };
    for (const Case& c : {Case{32, "qrt1.8.0_51", true, true}, Case{64, "qrt1.8.0_51_x64", false, false}}) {
        EXPECT_EQ(ThisBuild::cacheFolderName(c.arch), c.cacheFolder) << c.arch;
        EXPECT_EQ(ThisBuild::offersVerifyPage(c.arch), c.verifyPage) << c.arch;
        EXPECT_EQ(ThisBuild::restartsBrowsers(c.arch), c.restartsBrowsers) << c.arch;
    }
}

}  // namespace
