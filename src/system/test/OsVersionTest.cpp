/*
 * Checks how OsVersion turns version numbers into an index and a name, and how it compares
 * versions. The objects are filled by hand, so the results do not depend on the system running the
 * tests.
 */
#include <gtest/gtest.h>

#include "system/OsVersion.h"

namespace {

struct OsCase {
    uint32_t major, minor;
    uint16_t servicePack;
    bool workstation;
    int index;
    const char* name;
};

OsVersion versionOf(const OsCase& c) {
    OsVersion v;
    v.major = c.major;
    v.minor = c.minor;
    v.servicePackMajor = c.servicePack;
    v.workstation = c.workstation;
    return v;
}

class OsIndexAndName : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsIndexAndName, FollowTheVersionNumbers) {
    const OsCase& c = GetParam();
    EXPECT_EQ(versionOf(c).osIndex(), c.index) << c.major << "." << c.minor;
    EXPECT_EQ(versionOf(c).osName(), c.name) << c.major << "." << c.minor;
}

// The index follows major and minor alone: 5.1 and 5.2 share 1, and everything after 6.3 gets 6.
// The workstation flag changes only the name, as 6.1 gives "win7" or "win2008R2". A service pack
// above 0 adds a suffix, and versions without a name of their own show their numbers, so 10.0 with
// service pack 1 is "10.0-sp1".
INSTANTIATE_TEST_SUITE_P(
    Windows, OsIndexAndName,
    ::testing::Values(OsCase{4, 0, 6, true, 0, "win32-sp6"}, OsCase{5, 0, 0, true, 0, "win32"},
                      OsCase{5, 1, 3, true, 1, "winxp-sp3"}, OsCase{5, 2, 2, false, 1, "win2003-sp2"},
                      OsCase{6, 0, 0, true, 2, "winvista"}, OsCase{6, 0, 2, false, 2, "winlong-sp2"},
                      OsCase{6, 1, 1, true, 3, "win7-sp1"}, OsCase{6, 1, 0, false, 3, "win2008R2"},
                      OsCase{6, 2, 0, true, 4, "win8"}, OsCase{6, 2, 0, false, 4, "win2012"},
                      OsCase{6, 3, 0, true, 5, "win81"}, OsCase{6, 3, 0, false, 5, "win2012R2"},
                      OsCase{6, 4, 0, true, 6, "6.4"}, OsCase{10, 0, 0, true, 6, "10.0"},
                      OsCase{10, 0, 0, false, 6, "10.0"}, OsCase{10, 0, 1, true, 6, "10.0-sp1"},
                      OsCase{0, 0, 0, false, 0, "win32"}));

TEST(OsVersion, IsAtLeastComparesMajorFirst) {
    OsVersion v;
    v.major = 6;
    v.minor = 1;
    EXPECT_TRUE(v.isAtLeast(6, 1));
    EXPECT_TRUE(v.isAtLeast(6, 0));
    EXPECT_TRUE(v.isAtLeast(5, 2));
    EXPECT_FALSE(v.isAtLeast(6, 2));
    EXPECT_FALSE(v.isAtLeast(10, 0));
    v.major = 10;
    v.minor = 0;
    EXPECT_TRUE(v.isAtLeast(6, 3));  // a smaller minor does not matter under a greater major
}

}  // namespace
