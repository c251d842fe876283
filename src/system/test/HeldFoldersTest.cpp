// Links themselves cannot be made from inside Wine; the scenario tests/scenarios/links.sh plants
// them from the host. These cover the chain, the file opens and deletions without links.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "base/LinkCheck.h"
#include "base/Tstrings.h"
#include "system/HeldFolders.h"
#include "system/SysInfo.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder below the temporary folder. The random number in its name keeps
// simultaneous runs and leftovers of earlier ones apart.
class HeldFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        root_ = SysInfo::getTempDir() + "\\qrt-held-" + std::to_string(random());
        ASSERT_TRUE(CreateDirectoryW(tstrings::toUtf16(root_).c_str(), nullptr));
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(fs::path(tstrings::toUtf16(root_)), ignored);
    }
    // Converted to UTF-16 first: on Windows fs::path reads a narrow string in the ANSI code page,
    // which would garble UTF-8 names.
    fs::path at(const std::string& relative) const { return fs::path(tstrings::toUtf16(root_ + "\\" + relative)); }
    std::string read(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void write(const std::string& relative, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the file is no longer open
        // when a test opens it without sharing.
        std::ofstream(at(relative), std::ios::binary) << text;
    }

    std::string root_;
};

TEST_F(HeldFoldersTest, AChainIsCreatedHeldAndReportedByItsPath) {
    HeldFolders folders;
    ASSERT_EQ(folders.hold(root_, {"Ostrane", "Quor", "AU"}, true), 0u);
    EXPECT_TRUE(folders.isHeld());
    EXPECT_EQ(folders.path(), root_ + "\\Ostrane\\Quor\\AU");
    EXPECT_TRUE(fs::is_directory(at("Ostrane\\Quor\\AU")));
    // A second chain fits beside the first because both ask only for attributes and share reading
    // and writing. The base has a trailing separator this time, which holdBase strips.
    HeldFolders again;
    EXPECT_EQ(again.hold(root_ + "\\", {"Ostrane", "Quor", "AU"}, false), 0u) << "held folders can be held again";
    folders.release();
    EXPECT_FALSE(folders.isHeld());
}

TEST_F(HeldFoldersTest, MissingFoldersAndFilesInTheWayFailWithTheirPath) {
    write("file", "x");
    const struct {
        std::string base;
        std::vector<std::string> names;
        bool create;
        DWORD error;
        std::string failed;
    } cases[] = {
        {root_ + "\\missing", {}, true, ERROR_PATH_NOT_FOUND, root_ + "\\missing"},
        {root_, {"absent"}, false, ERROR_PATH_NOT_FOUND, root_ + "\\absent"},
        {root_, {"file", "below"}, true, ERROR_PATH_NOT_FOUND, root_ + "\\file\\below"},
    };
    // The first case fails although create is true, since the base itself is never created. In the
    // third, "file" already exists and openFolder does not insist on a directory, so the failure
    // comes one step later, when "below" is to be created under a file; systems report that with
    // either of two codes.
    for (const auto& c : cases) {
        HeldFolders folders;
        const DWORD result = folders.hold(c.base, c.names, c.create);
        EXPECT_TRUE(result == c.error || (c.names.size() == 2 && result == ERROR_DIRECTORY)) << c.failed << ": " << result;
        EXPECT_EQ(folders.path(), c.failed);
    }
    EXPECT_FALSE(fs::exists(at("absent")));
}

TEST_F(HeldFoldersTest, AFullPathIsHeldFromTheRootOfItsDrive) {
    ASSERT_TRUE(CreateDirectoryW(at("a").c_str(), nullptr));
    HeldFolders folders;
    // The slashes and the trailing separator are normalised, so path() comes back with backslashes
    // only.
    EXPECT_EQ(folders.holdPath(root_ + "/a/"), 0u);
    EXPECT_EQ(folders.path(), root_ + "\\a");
    // A relative path has no root and is turned down before hold is reached, so the chain from the
    // call above is still held.
    EXPECT_EQ(folders.holdPath("relative\\a"), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}

TEST_F(HeldFoldersTest, FilesAreOpenedCreatedEmptiedAndDeletedInTheInnermostFolder) {
    HeldFolders folders;
    ASSERT_EQ(folders.holdBase(root_), 0u);
    // Starts as non-zero, so that a 0 seen later must have been stored by openFile.
    DWORD error = 1;
    // Longer than what is written next: without the emptying, "new" over "old content" would read
    // back as "new content".
    write("old.msi", "old content");
    {
        // Opened without sharing, so the block has to close the handle before the content can be
        // read back.
        AutoFileHandle file = folders.openFile("old.msi", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                               nullptr, error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(error, 0u);
        DWORD written = 0;
        WriteFile(file.get(), "new", 3, &written, nullptr);
    }
    EXPECT_EQ(read("old.msi"), "new") << "emptied, then written";
    {
        // Here the file does not exist yet: the first open finds nothing and openFile goes on to
        // create it.
        AutoFileHandle file =
            folders.openFile("new.msi", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr, error);
        EXPECT_TRUE(file);
        EXPECT_EQ(folders.checkEntry(file.get(), "new.msi"), 0u);
        // The handle belongs to new.msi, so under another name it is not that name's entry. This
        // gives the answer for a link without needing one.
        EXPECT_EQ(folders.checkEntry(file.get(), "old.msi"), HeldFolders::kLinkRefused);
    }
    EXPECT_TRUE(fs::exists(at("new.msi")));
    // CREATE_NEW on an existing name keeps its plain system error; openFile turns that error into
    // a refusal only for the other dispositions.
    EXPECT_FALSE(folders.openFile("new.msi", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr, error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(folders.openFile("none", GENERIC_READ, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr, error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(fs::exists(at("none")));

    {
        // Shares nothing, so the open for deletion inside deleteFile fails until the block ends.
        const AutoFileHandle holder(CreateFileW(at("new.msi").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_EQ(folders.deleteFile("new.msi"), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(folders.deleteFile("new.msi"), 0u);
    EXPECT_FALSE(fs::exists(at("new.msi")));
    // The deletion above was complete on return, as its handle was the last one open.
    EXPECT_EQ(folders.deleteFile("new.msi"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Takes its own chain from the drive root while folders still holds root_, which the shared
    // access allows.
    EXPECT_EQ(HeldFolders::deleteFileOnPath(root_ + "\\old.msi"), 0u);
    EXPECT_FALSE(fs::exists(at("old.msi")));
}

// Names in several scripts, as users' folders have them: the chain holds and the file written
// there is its entry.
TEST_F(HeldFoldersTest, AChainOfNonAsciiNamesIsHeld) {
    HeldFolders folders;
    // The names are written as UTF-8 bytes in escapes, so they do not depend on how the source
    // file is encoded.
    ASSERT_EQ(folders.hold(root_, {"\xc5\x81ukasz", "\xe5\xbc\xa0\xe4\xbc\x9f \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "Kiv"}, true), 0u)
        << folders.path();
    DWORD error = 1;
    const AutoFileHandle file =
        folders.openFile("qrt.msi", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr, error);
    EXPECT_TRUE(file);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(folders.checkEntry(file.get(), "qrt.msi"), 0u);
    // Looks the file up by its full path, independently of the chain, to show that the names on
    // disk are the intended ones.
    EXPECT_TRUE(fs::exists(at("\xc5\x81ukasz\\\xe5\xbc\xa0\xe4\xbc\x9f \xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\\Kiv\\qrt.msi")));
}

// Far below a long base path, where some systems cannot tell the final path of a folder any
// more: the chain holds, or fails with that query's own error and names the folder; there is
// no link, so never the refusal of one.
TEST_F(HeldFoldersTest, AChainBeyondTheLongestFinalPathIsNeverTakenForALink) {
    // Two such names with their separators add 242 characters to root_, enough to take it to about
    // MAX_PATH, while each stays below the 255 characters a single name may have.
    const std::string longName(120, 'l');
    HeldFolders folders;
    const DWORD held = folders.hold(root_, {longName, longName, "Kiv"}, true);
    EXPECT_NE(held, HeldFolders::kLinkRefused);
    if (held == ERROR_SUCCESS) {
        DWORD error = 1;
        EXPECT_TRUE(folders.openFile("qrt.msi", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr, error));
        EXPECT_EQ(error, 0u);
    } else {
        // Only the second long name is accepted as the place of failure; the first adds just 121
        // characters.
        EXPECT_EQ(folders.path(), root_ + "\\" + longName + "\\" + longName) << held;
    }
}

TEST(LinkCheck, PathsCompareWithoutCaseAndTrailingSeparators) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\Users\\Bob\\AppData", L"c:\\users\\bob\\appdata\\", true},
        {L"C:\\Users\\Bob", L"C:\\Users\\Bob\\AppData", false},
        {L"C:\\Users\\Bob", L"C:\\Users\\Bobby", false},
        {L"\\\\server\\share\\x", L"\\\\SERVER\\share\\x", true},
    };
    // The second and third pairs begin alike, so a comparison that stopped at the end of the
    // shorter path would wrongly call them the same.
    for (const auto& c : cases) EXPECT_EQ(LinkCheck::samePath(c.a, c.b), c.same) << tstrings::toUtf8(c.a);
}

TEST(LinkCheck, TheFinalPathOfAnOpenFolderHasNoPrefix) {
    const std::wstring temp = tstrings::toUtf16(SysInfo::getTempDir());
    // Unlike openFolder this follows links, so a temporary folder that is itself a link is opened
    // at its target and still passes the reparse point check below.
    const AutoFileHandle folder(CreateFileW(temp.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(folder);
    std::wstring final;
    EXPECT_EQ(LinkCheck::finalPath(folder.get(), final), 0u);
    // Windows puts "\\?\" before the final path of a handle. It has to be gone for the result to
    // compare equal to ordinary paths.
    EXPECT_EQ(final.find(L"\\\\?\\"), std::wstring::npos);
    // Expects a drive path such as "C:\...", so the temporary folder must resolve to a drive and
    // not to a network share.
    EXPECT_EQ(final.size() > 2 ? final[1] : L' ', L':');
    EXPECT_EQ(LinkCheck::checkNotReparsePoint(folder.get(), temp), 0u);
}

// A query that cannot tell is its own failure: a link is only what is seen to be one.
TEST(LinkCheck, AFailedQueryIsThatQuerysErrorNotALink) {
    // Filled beforehand to show that a failed query clears the output and leaves no old path to
    // compare with.
    std::wstring final = L"stale";
    EXPECT_EQ(LinkCheck::finalPath(INVALID_HANDLE_VALUE, final), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(final.empty());
    const std::wstring temp = tstrings::toUtf16(SysInfo::getTempDir());
    EXPECT_EQ(LinkCheck::checkNotReparsePoint(INVALID_HANDLE_VALUE, temp), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The code differs from kNotEntry, so HeldFolders hands it on as a system error and logs no
    // refusal.
    EXPECT_EQ(LinkCheck::checkEntry(INVALID_HANDLE_VALUE, temp + L"\\x", temp),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
