/*
 * Runs the logger and its platform layer against real files on Windows. Most tests point a logger
 * of their own at a temporary path, write through it and check what the file then holds; one calls
 * the append function directly to see its results, and the last looks only at the shared
 * instance's path.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFile.h"
#include "base/LogPlatform.h"
#include "base/Logger.h"
#include "base/Tstrings.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LoggerOnWindows, RecordIsDroppedWhileAnotherWriterHoldsTheFile) {
    TempFile file("qrt-locked-log");
    Logger logger(file.path());
    // This record also creates the file, which the OPEN_EXISTING below relies on.
    logger.write(kLogInfo, "before", QRT_HERE);
    {
        // Share mode 0 denies every other open until the handle is closed, so all of the logger's
        // retries meet a locked file.
        const HANDLE holder = CreateFileW(tstrings::toUtf16(file.path()).c_str(), GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        logger.write(kLogInfo, "while held", QRT_HERE);
        // Must be closed before the next record, or "after" would be dropped as well.
        CloseHandle(holder);
    }
    logger.write(kLogInfo, "after", QRT_HERE);
    const std::string text = file.read();
    EXPECT_THAT(text, HasSubstr("INFO: before\n"));
    EXPECT_THAT(text, Not(HasSubstr("while held")));
    EXPECT_THAT(text, HasSubstr("INFO: after\n"));
}

TEST(LoggerOnWindows, RecordsNameThisExecutableAndProcess) {
    TempFile file("qrt-module-log");
    // The temporary logger is gone after this statement; the record is already in the file, as
    // each write opens and closes it.
    Logger(file.path()).write(kLogWarning, "who", QRT_HERE);
    // Ties the test to its executable's name: process 12 and thread 34 would read
    // "base_win_test.exe (PID: 12, TID: 34)". Renaming the test program means changing this text.
    EXPECT_THAT(file.read(), HasSubstr("base_win_test.exe (PID: " + std::to_string(GetCurrentProcessId()) +
                                       ", TID: " + std::to_string(GetCurrentThreadId()) + ")"));
}

// The folder's place is looked up once, when the logger is made; a logger made before its folder
// exists must not keep that failure.
TEST(LoggerOnWindows, AFolderMadeAfterTheLoggerReceivesItsRecords) {
    // Only the unused path is wanted here; the test makes a folder of that name itself.
    TempFile folder("qrt-late-log-folder");
    const std::string path = folder.path() + "\\qusched.log";
    Logger logger(path);
    logger.write(kLogInfo, "before the folder", QRT_HERE);
    ASSERT_TRUE(CreateDirectoryW(tstrings::toUtf16(folder.path()).c_str(), nullptr));
    logger.write(kLogInfo, "after the folder", QRT_HERE);
    // A second record shows that the logger keeps working, not just on the first write after the
    // folder appears.
    logger.write(kLogInfo, "and again", QRT_HERE);
    const std::string text = TempFile::readFile(path);
    // The file goes first, since RemoveDirectoryW takes only an empty folder. Both go before the
    // expectations, with the text already read.
    DeleteFileW(tstrings::toUtf16(path).c_str());
    RemoveDirectoryW(tstrings::toUtf16(folder.path()).c_str());
    EXPECT_THAT(text, Not(HasSubstr("before the folder")));
    EXPECT_THAT(text, HasSubstr("INFO: after the folder\n"));
    EXPECT_THAT(text, HasSubstr("INFO: and again\n"));
}

// A record is written only to the file that lies in the folder's place as first found: a file
// that resolves anywhere else (the folder replaced by a link) is refused, not written through.
TEST(LoggerOnWindows, ARecordGoesOnlyToTheFileInTheFolderFirstFound) {
    TempFile file("qrt-placed-log");
    const std::string place = logplatform::folderPlace(file.path());
    // An empty place means "look it up", so the refusal below would have nothing to compare with.
    ASSERT_FALSE(place.empty());
    EXPECT_EQ(logplatform::appendDenyingWriters(file.path(), place, "here\n"), logplatform::AppendResult::kAppended);
    // The path is unchanged and only the expected place differs, which singles out the place check
    // as the cause of the refusal.
    EXPECT_EQ(logplatform::appendDenyingWriters(file.path(), place + "\\elsewhere", "there\n"),
              logplatform::AppendResult::kRefused);
    EXPECT_EQ(logplatform::appendDenyingWriters(file.path(), std::string(), "looked up\n"),
              logplatform::AppendResult::kAppended);
    // Comparing the whole content proves that the refused text left no trace and that the later
    // append kept the earlier one.
    EXPECT_EQ(file.read(), "here\nlooked up\n");
}

TEST(LoggerOnWindows, DefaultLogIsInTheTemporaryFolder) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    ASSERT_GT(length, 0u);
    // GetTempPathW's length leaves out the terminator, and its path ends in a backslash, so the
    // file name follows directly.
    EXPECT_EQ(Logger::instance().path(), tstrings::toUtf8(std::wstring(folder, length)) + "qusched.log");
}

}  // namespace
