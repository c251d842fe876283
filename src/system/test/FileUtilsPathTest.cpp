/*
 * Checks how FileUtils joins paths, takes their last component and trims their ends, with both
 * slash and backslash as separators. The tests work on text alone and need no files.
 */
#include <gtest/gtest.h>

#include "system/FileUtils.h"

namespace {

struct JoinCase {
    const char* a;
    const char* b;
    const char* joined;
};

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, UsesOneBackslashBetweenParts) {
    EXPECT_EQ(FileUtils::join(GetParam().a, GetParam().b), GetParam().joined);
}

// All separators at the end of the first part go, but just one at the start of the second, and a
// backslash is put between them only if neither part is empty. "C:/dir/" and "/name" thus give
// "C:/dir\name", with the inner slash untouched.
INSTANTIATE_TEST_SUITE_P(
    Paths, Join,
    ::testing::Values(JoinCase{"C:\\dir\\\\", "\\name", "C:\\dir\\name"}, JoinCase{"", "name", "name"},
                      JoinCase{"C:\\dir", "", "C:\\dir"}, JoinCase{"", "", ""},
                      JoinCase{"C:\\dir", "name", "C:\\dir\\name"}, JoinCase{"C:/dir/", "/name", "C:/dir\\name"},
                      JoinCase{"C:\\dir", "\\\\name", "C:\\dir\\\\name"},  // only one leading separator goes
                      JoinCase{"C:\\dir", "sub\\name", "C:\\dir\\sub\\name"}));

TEST(FileUtilsPaths, BasenameIsTheLastComponentForEitherSeparator) {
    EXPECT_EQ(FileUtils::basename("C:/users/me/file.txt"), "file.txt");
    EXPECT_EQ(FileUtils::basename("C:\\users\\me\\file.txt"), "file.txt");
    EXPECT_EQ(FileUtils::basename("C:\\mixed/path\\file"), "file");
    EXPECT_EQ(FileUtils::basename("file.txt"), "file.txt");
    // Nothing follows the last separator, so the result is empty and not "dir".
    EXPECT_EQ(FileUtils::basename("C:\\dir\\"), "");
    EXPECT_EQ(FileUtils::basename(""), "");
}

TEST(FileUtilsPaths, StripTrailingSeparatorsRemovesEveryOne) {
    EXPECT_EQ(FileUtils::stripTrailingSeparators("C:\\Temp\\"), "C:\\Temp");
    EXPECT_EQ(FileUtils::stripTrailingSeparators("C:\\Temp\\/\\"), "C:\\Temp");
    EXPECT_EQ(FileUtils::stripTrailingSeparators("C:\\Temp"), "C:\\Temp");
    EXPECT_EQ(FileUtils::stripTrailingSeparators("\\\\"), "");
    EXPECT_EQ(FileUtils::stripTrailingSeparators(""), "");
}

}  // namespace
