/*
 * Checks the paths that CacheFolders builds below a given root, the folders it creates on the way,
 * and the names of the two patch caches. The roots are temporary folders or an empty string, so
 * these tests create nothing in the user's real cache folder.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "cache/CacheFolders.h"
#include "cache/PatchCache.h"
#include "system/FileUtils.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(tstrings::toUtf16(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first check a missing path would
    // pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(CacheFolders, ThePackagePathNamesTheVersionAndTheArchitecture) {
    TempFolder root;
    const CacheFolders folders(root.path());
    EXPECT_EQ(folders.prepareMsiCachePath(32), root.path() + "\\Kiv\\Quor\\qrt1.8.0_51\\qrt1.8.0_51.msi");
    EXPECT_TRUE(isFolder(root.path() + "\\Kiv\\Quor\\qrt1.8.0_51"));
    // The two architectures differ in the folder name only; the package file has the same name in
    // both.
    EXPECT_EQ(folders.prepareMsiCachePath(64), root.path() + "\\Kiv\\Quor\\qrt1.8.0_51_x64\\qrt1.8.0_51.msi");
    EXPECT_TRUE(isFolder(root.path() + "\\Kiv\\Quor\\qrt1.8.0_51_x64"));
    EXPECT_EQ(folders.prepareMsiCachePath(64), root.path() + "\\Kiv\\Quor\\qrt1.8.0_51_x64\\qrt1.8.0_51.msi")
        << "existing folders are fine";
}

TEST(CacheFolders, TheFlagFileLivesInTheSharedQuorFolder) {
    TempFolder root;
    std::string path;
    ASSERT_TRUE(CacheFolders(root.path()).installFlagPath(path));
    EXPECT_EQ(path, root.path() + "\\Kiv\\Quor\\QUOR_INSTALL_FLAG");
    EXPECT_TRUE(isFolder(root.path() + "\\Kiv\\Quor"));
}

TEST(CacheFolders, AFolderThatCannotBeCreatedIsLoggedAndFailsTheFlagPath) {
    TempFolder root;
    // A plain file serves as the root, so no folder can be created below it, whatever rights the
    // test has. The stream is a temporary and closes the file at the end of the statement.
    std::ofstream(std::filesystem::path(tstrings::toUtf16(root.path() + "\\Kiv"))) << "a file, not a folder";
    LogTail log;
    // The starting value shows that a failure leaves the caller's string alone.
    std::string path = "unchanged";
    EXPECT_FALSE(CacheFolders(root.path() + "\\Kiv").installFlagPath(path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_THAT(log.text(), HasSubstr("Fail to create directory " + root.path() + "\\Kiv\\Kiv\\, ErrorCode is "));
}

TEST(CacheFolders, AnUnknownUserFolderGivesNoPaths) {
    std::string path;
    EXPECT_FALSE(CacheFolders("").installFlagPath(path));
    EXPECT_EQ(CacheFolders("").prepareMsiCachePath(32), "");
}

TEST(PatchCache, OnlyThe32And64BitCachesExist) {
    EXPECT_THAT(getPatchCache(32), ::testing::EndsWith("\\Ostrane\\Quor\\installcache"));
    EXPECT_THAT(getPatchCache(64), ::testing::EndsWith("\\Ostrane\\Quor\\installcache_x64"));
    try {
        getPatchCache(16);
        // FAIL() records the failure and returns without throwing, so the handler below cannot
        // hide it.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("getPatchCache() failed, invalid arch passed"));
    }
}

}  // namespace
