/*
 * Tests the FileUtils calls that touch the disk: making temporary files, deleting, reading
 * versions and checking existence. Tests that create files use a fixture that makes a randomly
 * named folder before each test and clears it afterwards, so names such as p500.tmp cannot clash
 * with other runs. Failures are checked twice where it matters, by the exception and by what a
 * LogTail shows was logged.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "LogTail.h"
#include "base/Tstrings.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"
#include "system/WinAutoHandle.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A private folder in the temporary-files folder, removed with its files.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder_ = SysInfo::getTempDir() + "\\qrt-files-" + std::to_string(random());
        ASSERT_TRUE(CreateDirectoryW(tstrings::toUtf16(folder_).c_str(), nullptr));
    }
    void TearDown() override {
        WIN32_FIND_DATAW entry;
        const std::wstring pattern = tstrings::toUtf16(folder_ + "\\*");
        AutoFileHandle search(FindFirstFileW(pattern.c_str(), &entry));
        if (search) {
            do {
                // The search also returns "." and "..", for which the deletion simply fails.
                // Subfolders are not removed either, so tests must keep this folder flat.
                DeleteFileW((tstrings::toUtf16(folder_ + "\\") + entry.cFileName).c_str());
            } while (FindNextFileW(search.get(), &entry));
        }
        // An open search handle keeps the folder in use, so it has to be closed before the folder
        // is removed.
        search.reset();
        RemoveDirectoryW(tstrings::toUtf16(folder_).c_str());
    }
    std::string file(const std::string& name) const { return folder_ + "\\" + name; }
    void write(const std::string& path, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete and
        // free to open or delete on return.
        std::ofstream(tstrings::toUtf16(path).c_str(), std::ios::binary) << text;
    }

    std::string folder_;
};

using FileUtilsFiles = TempFolder;

TEST_F(FileUtilsFiles, TempFileIsNewEmptyAndNamedByNumber) {
    const std::string path = FileUtils::createTempFile(folder_, "vek", "html");
    EXPECT_THAT(FileUtils::basename(path), MatchesRegex("vek\\d+\\.html"));
    EXPECT_EQ(path.substr(0, folder_.size() + 1), folder_ + "\\");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExW(tstrings::toUtf16(path).c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_TRUE(FileUtils::tryDeleteFile(path));  // closed: deletable
}

TEST_F(FileUtilsFiles, TempFileSkipsNamesInUse) {
    write(file("p500.tmp"), "taken");
    write(file("p501.tmp"), "taken");
    // The search starts at 500, finds 500 and 501 taken and settles on 502.
    EXPECT_EQ(FileUtils::createTempFile(folder_, "p", "tmp", 500), file("p502.tmp"));
}

TEST_F(FileUtilsFiles, TempFileGivesUpAfterAHundredNamesInUse) {
    // Fills the hundred names 1000 to 1099. Starting at 1000, every attempt meets a taken name;
    // starting at 1001, the hundredth attempt is 1100, which is free. Together the two calls fix
    // the limit at exactly one hundred.
    for (int number = 1000; number < 1100; ++number) write(file("p" + std::to_string(number) + ".tmp"), "");
    try {
        FileUtils::createTempFile(folder_, "p", "tmp", 1000);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot create temp file");
    }
    EXPECT_EQ(FileUtils::createTempFile(folder_, "p", "tmp", 1001), file("p1100.tmp"));
}

TEST_F(FileUtilsFiles, TempFileInAMissingFolderThrows) {
    EXPECT_THROW(FileUtils::createTempFile(file("missing"), "p", "tmp"), std::runtime_error);
}

TEST_F(FileUtilsFiles, DeletingAMissingFileThrowsAndLogs) {
    LogTail log;
    try {
        FileUtils::deleteFile(file("missing.txt"));
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "DeleteFile failed");
    }
    // System error 2 is ERROR_FILE_NOT_FOUND. tryDeleteFile, below, answers false for the same
    // file instead of throwing.
    EXPECT_THAT(log.text(), HasSubstr("ERROR: DeleteFile(" + file("missing.txt") + ") failed with system error 2"));
    EXPECT_FALSE(FileUtils::tryDeleteFile(file("missing.txt")));
}

TEST_F(FileUtilsFiles, DeletePersistentFileDeletesNowAndIgnoresMissingFiles) {
    write(file("a.txt"), "x");
    FileUtils::deletePersistentFile(file("a.txt"));
    EXPECT_FALSE(FileUtils::exists(file("a.txt")));
    LogTail log;
    EXPECT_NO_THROW(FileUtils::deletePersistentFile(file("missing.txt")));
    EXPECT_EQ(log.text(), "");
}

TEST_F(FileUtilsFiles, FileVersionOfASystemLibrary) {
    const FileUtils::FileVersion version = FileUtils::getFileVersion(SysInfo::getSystem32Dir() + "\\kernel32.dll");
    EXPECT_GT(version.major, 0);
}

TEST_F(FileUtilsFiles, FileVersionFailuresAreLoggedAndThrown) {
    write(file("plain.txt"), "no version resource");
    for (const std::string& path : {file("plain.txt"), file("missing.dll")}) {
        // A fresh LogTail for each path, so that the second check cannot be met by a line logged
        // for the first.
        LogTail log;
        EXPECT_THROW(FileUtils::getFileVersion(path), std::runtime_error);
        EXPECT_THAT(log.text(), HasSubstr("ERROR: GetFileVersionInfoSize for \"" + path + "\" failed with"));
    }
}

TEST(FileUtilsExists, FilesAndFolders) {
    EXPECT_TRUE(FileUtils::exists(SysInfo::getWindowsDir()));
    EXPECT_TRUE(FileUtils::exists(SysInfo::getSystem32Dir() + "\\kernel32.dll"));
    EXPECT_FALSE(FileUtils::exists(SysInfo::getWindowsDir() + "\\no-such-file.qrt"));
}

}  // namespace
