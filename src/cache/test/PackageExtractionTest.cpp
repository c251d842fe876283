/*
 * Tests how the package embedded as a resource is written to disk, how a failed system call is
 * recorded and described, and how a written package is held against change. The expected bytes
 * come from the test program's own resource, read back without the code under test. Tests that
 * touch files work in a TempFolder, declared before any HeldPackage, so that the hold is gone
 * before the folder is removed.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestPaths.h"
#include "cache/SystemFailure.h"
#include "cache/HeldPackage.h"
#include "cache/PackageExtraction.h"
#include "system/FileUtils.h"
#include "system/test/LogTail.h"

namespace {

using ::testing::HasSubstr;

const int kPackageId = 103;

// Gives an empty string when the resource is not linked into the test program; the size assertion
// in the first test then fails instead of comparing nothing with nothing. Resource memory belongs
// to the module, so nothing is freed here.
std::string packageResource() {
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kPackageId), L"QUOR_INSTALLER");
    if (!found) return std::string();
    return std::string(static_cast<const char*>(LockResource(LoadResource(self, found))), SizeofResource(self, found));
}

// Binary mode keeps line ends as they are, which a byte-for-byte comparison needs. A file that
// cannot be opened reads as empty.
std::string readFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(tstrings::toUtf16(path)), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The stream is a temporary, so the file is closed again by the end of the statement and cannot
// get in the way of the sharing checks that follow.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(std::filesystem::path(tstrings::toUtf16(path)), std::ios::binary) << content;
}

HANDLE openFile(const std::string& path, DWORD access, DWORD share) {
    return CreateFileW(tstrings::toUtf16(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

TEST(ExtractInstallerResource, WritesExactlyTheResourceBytesOverAnyOldFile) {
    const std::string resource = packageResource();
    ASSERT_GT(resource.size(), 8192u);
    TempFolder folder;
    const std::string path = folder.path() + "\\qrt1.8.0_51.msi";
    // The old file is three times as long as the resource, so a write that did not cut it off
    // would leave a tail of x and fail the comparison.
    writeFile(path, std::string(3 * resource.size(), 'x'));
    SystemFailure failure;
    EXPECT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), kPackageId, path, failure), 1);
    EXPECT_EQ(readFile(path), resource);
    EXPECT_TRUE(FileUtils::tryDeleteFile(path)) << "nothing is held without being asked";
}

TEST(ExtractInstallerResource, AMissingResourceWritesNothing) {
    TempFolder folder;
    const std::string path = folder.path() + "\\none.msi";
    SystemFailure failure;
    // The result tells three outcomes apart: 1 for written, 0 for no such resource, and
    // kPackageWriteFailed for a failed write.
    EXPECT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), 999, path, failure), 0);
    EXPECT_FALSE(FileUtils::exists(path));
}

TEST(ExtractInstallerResource, AFailedWriteComesBackWithItsStepAndSystemErrorAndIsLogged) {
    TempFolder folder;
    // The parent folder is not created, so opening the file fails with "path not found" rather
    // than "file not found".
    const std::string path = folder.path() + "\\missing\\qrt1.8.0_51.msi";
    LogTail log;
    SystemFailure failure;
    // Clears the thread's last error, so that the error found in the record must stem from the
    // call itself.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), kPackageId, path, failure), kPackageWriteFailed);
    EXPECT_EQ(failure.step, "Installer : Wrapper.CreateFile ");
    EXPECT_EQ(failure.error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(failure.exitCode(), ERROR_PATH_NOT_FOUND) << "the value, not the thread's last error";
    EXPECT_THAT(log.text(), HasSubstr("ERROR: " + describeSystemFailure("Installer : Wrapper.CreateFile ",
                                                                        ERROR_PATH_NOT_FOUND)));
}

// An exit code of 0 would read as success, so a record without an error ends as ERROR_GEN_FAILURE,
// which is the 31 in the text.
TEST(SystemFailure, NoErrorStillEndsAsAFailure) {
    const SystemFailure failure{"Nothing ", ERROR_SUCCESS};
    EXPECT_EQ(failure.exitCode(), ERROR_GEN_FAILURE);
    EXPECT_THAT(failure.describe(), HasSubstr("failed with error 31: "));
}

TEST(SystemFailure, TheTextNamesTheStepTheCodeAndTheSystemMessage) {
    // The step name ends in a space and the text adds another, hence the two before "failed". The
    // system message depends on the language of Windows, so the pattern only asks that there is
    // one.
    EXPECT_THAT(describeSystemFailure("Installer : Wrapper.WriteFile (In small chunks) ", ERROR_DISK_FULL),
                ::testing::MatchesRegex("Installer : Wrapper\\.WriteFile \\(In small chunks\\)  failed with error "
                                        "112: .+"));
}

TEST(HeldPackage, KeepsTheWrittenPackageFromChangingWhileReadersCanOpenIt) {
    const std::string resource = packageResource();
    TempFolder folder;
    const std::string path = folder.path() + "\\qrt1.8.0_51.msi";
    HeldPackage held;
    SystemFailure failure;
    ASSERT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), kPackageId, path, failure, &held), 1);
    ASSERT_TRUE(held.isHeld());
    EXPECT_EQ(held.path(), path);
    EXPECT_EQ(held.size(), resource.size());
    EXPECT_TRUE(held.isStillAtPath());

    // This open shares reading and writing, so its refusal can only come from what the hold does
    // not share. Deleting and renaming need delete access and are refused in the same way.
    EXPECT_FALSE(AutoFileHandle(openFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE)));
    EXPECT_FALSE(DeleteFileW(tstrings::toUtf16(path).c_str()));
    EXPECT_FALSE(MoveFileW(tstrings::toUtf16(path).c_str(), tstrings::toUtf16(path + ".old").c_str()));
    // A reader that does not share writing could not open the file if the hold itself had write
    // access, so this also shows that the hold only reads.
    EXPECT_TRUE(AutoFileHandle(openFile(path, GENERIC_READ, FILE_SHARE_READ))) << "the engine's way of reading";
    EXPECT_TRUE(AutoFileHandle(openFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)));
    EXPECT_EQ(readFile(path), resource);

    held.release();
    EXPECT_FALSE(held.isHeld());
    EXPECT_TRUE(FileUtils::tryDeleteFile(path));
}

TEST(HeldPackage, AFileThatIsNotThePackageWrittenIsNotHeld) {
    const std::string resource = packageResource();
    TempFolder folder;
    const std::string path = folder.path() + "\\qrt1.8.0_51.msi";
    std::string changed = resource;
    // One changed byte in the middle leaves the size as it was, so only a comparison of the
    // content can notice it. The longer file below has the right beginning and a wrong size.
    changed[changed.size() / 2] ^= 0x5A;
    writeFile(path, changed);
    HeldPackage held;
    EXPECT_EQ(held.acquire(path, resource.data(), resource.size()), static_cast<DWORD>(ERROR_FILE_INVALID));
    EXPECT_FALSE(held.isHeld());
    writeFile(path, resource + "x");
    EXPECT_EQ(held.acquire(path, resource.data(), resource.size()), static_cast<DWORD>(ERROR_FILE_INVALID));
    EXPECT_TRUE(FileUtils::tryDeleteFile(path)) << "a refused file is not kept open";
    EXPECT_EQ(held.acquire(path, resource.data(), resource.size()), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(HeldPackage, ASwapOfTheFolderAboveIsPreventedOrSeen) {
    const std::string resource = packageResource();
    TempFolder root;
    const std::string folder = root.path() + "\\cache", path = folder + "\\qrt1.8.0_51.msi";
    CreateDirectoryW(tstrings::toUtf16(folder).c_str(), nullptr);
    HeldPackage held;
    SystemFailure failure;
    ASSERT_EQ(ExtractInstallerResource(GetModuleHandleW(nullptr), kPackageId, path, failure, &held), 1);
    // Both outcomes pass: either the system refuses to rename the folder, or the rename works and
    // the hold must notice that the path now leads elsewhere.
    if (!MoveFileW(tstrings::toUtf16(folder).c_str(), tstrings::toUtf16(folder + ".moved").c_str())) {
        SUCCEED() << "the system keeps the folder of an open file in place";
        return;
    }
    CreateDirectoryW(tstrings::toUtf16(folder).c_str(), nullptr);
    writeFile(path, resource);
    EXPECT_FALSE(held.isStillAtPath()) << "a copy with the same content in a new folder is not the held file";
    // With no file at the path at all the answer must also be no, not an error.
    DeleteFileW(tstrings::toUtf16(path).c_str());
    EXPECT_FALSE(held.isStillAtPath());
}

}  // namespace
