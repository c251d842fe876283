/*
 * Checks the logger against real Windows behaviour: a log file that another handle holds
 * exclusively, the executable and process named in a record, and the default log path.
 */
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFile.h"
#include "base/Logger.h"
#include "base/Tstrings.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LoggerOnWindows, RecordIsDroppedWhileAnotherWriterHoldsTheFile) {
    TempFile file("qrt-locked-log");
    Logger logger(file.path());
    // This record also creates the file, which OPEN_EXISTING below requires.
    logger.write(kLogInfo, "before", QRT_HERE);
    {
        // Share mode 0 makes other attempts to open the file fail until the handle is closed.
        const HANDLE holder = CreateFileW(tstrings::toUtf16(file.path()).c_str(), GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        logger.write(kLogInfo, "while held", QRT_HERE);
        CloseHandle(holder);
    }
    // Writing again after the release shows that one failed record neither disables the logger nor
    // is written later.
    logger.write(kLogInfo, "after", QRT_HERE);
    const std::string text = file.read();
    EXPECT_THAT(text, HasSubstr("INFO: before\n"));
    EXPECT_THAT(text, Not(HasSubstr("while held")));
    EXPECT_THAT(text, HasSubstr("INFO: after\n"));
}

TEST(LoggerOnWindows, RecordsNameThisExecutableAndProcess) {
    TempFile file("qrt-module-log");
    Logger(file.path()).write(kLogWarning, "who", QRT_HERE);
    // The expected name is that of the test executable, so renaming that program breaks this
    // check.
    EXPECT_THAT(file.read(), HasSubstr("base_win_test.exe (PID: " + std::to_string(GetCurrentProcessId()) +
                                       ", TID: " + std::to_string(GetCurrentThreadId()) + ")"));
}

TEST(LoggerOnWindows, DefaultLogIsInTheTemporaryFolder) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    ASSERT_GT(length, 0u);
    // GetTempPathW returns a length without the terminator and a path ending in a backslash, so
    // the file name follows directly.
    EXPECT_EQ(Logger::instance().path(), tstrings::toUtf8(std::wstring(folder, length)) + "qusched.log");
}

}  // namespace
