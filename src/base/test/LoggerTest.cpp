#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "TempFile.h"
#include "base/Logger.h"
#include "base/ScopeTracer.h"

namespace {

using ::testing::HasSubstr;

// The small date and time values expose missing padding: month 3 must appear as "03" and 8
// milliseconds as "008".
LogRecord sampleRecord(int level, const std::string& message) {
    return LogRecord{2026, 3, 4, 5, 6, 7, 8, "qrtoffline.exe", 120, 34,
                     SourceLocation{"C:/build/src/base/Logger.cpp", 99, "ns::fn"}, level, message};
}

TEST(LogRecordFormat, TwoLinesWithPaddedTimeAndFileNamePart) {
    EXPECT_EQ(formatLogRecord(sampleRecord(kLogInfo, "hello")),
              "[2026/03/04 05:06:07.008, qrtoffline.exe (PID: 120, TID: 34), Logger.cpp:99 (ns::fn)]\n\tINFO: hello\n");
}

TEST(LogRecordFormat, LevelNamesAndMultiLineMessages) {
    EXPECT_THAT(formatLogRecord(sampleRecord(kLogTrace, "x")), HasSubstr("\tTRACE: x\n"));
    EXPECT_THAT(formatLogRecord(sampleRecord(kLogWarning, "x")), HasSubstr("\tWARNING: x\n"));
    EXPECT_THAT(formatLogRecord(sampleRecord(kLogError, "x")), HasSubstr("\tERROR: x\n"));
    // A number outside the known levels still yields a record, labelled UNKNOWN.
    EXPECT_THAT(formatLogRecord(sampleRecord(7, "x")), HasSubstr("\tUNKNOWN: x\n"));
    // Only the first line of a message is indented; later lines are copied as they stand.
    EXPECT_THAT(formatLogRecord(sampleRecord(kLogInfo, "one\ntwo")), HasSubstr("\tINFO: one\ntwo\n"));
}

TEST(Logger, AppendsRecordsToItsFile) {
    TempFile file("qrt-logger");
    Logger logger(file.path());
    logger.write(kLogInfo, "first", SourceLocation{"a/b/One.cpp", 1, "one"});
    logger.write(kLogError, "second", SourceLocation{"a\\b\\Two.cpp", 2, "two"});
    const std::string text = file.read();
    // Time, program and ids vary, so they are matched by shape. The second record's header is
    // matched loosely, since the first already checks its layout.
    const std::regex record(
        R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}, [^ ]+ \(PID: \d+, TID: \d+\), One\.cpp:1 \(one\)\]\n\tINFO: first\n)"
        R"(\[[^\]]+, Two\.cpp:2 \(two\)\]\n\tERROR: second\n)");
    // regex_match must cover the complete text, so an extra record or a changed order fails the
    // test.
    EXPECT_TRUE(std::regex_match(text, record)) << text;
}

TEST(Logger, EmptyPathWritesNothingAndNeverThrows) {
    Logger logger("");
    EXPECT_NO_THROW(logger.write(kLogError, "lost", QRT_HERE));
    // The folder does not exist, so the file cannot be opened; the logger has to swallow that as
    // it does an empty path.
    Logger unwritable("/nonexistent-folder-for-qrt-tests/x/qusched.log");
    EXPECT_NO_THROW(unwritable.write(kLogError, "lost", QRT_HERE));
}

TEST(Logger, LevelTestAdmitsEverythingFromTrace) {
    EXPECT_TRUE(Logger::instance().isLoggable(kLogTrace));
    EXPECT_TRUE(Logger::instance().isLoggable(kLogError));
    EXPECT_THAT(Logger::instance().path(), HasSubstr("qusched.log"));
}

// Nothing is written without a file, so nothing is worth building for it.
TEST(Logger, LevelTestAdmitsNothingWithoutAFile) {
    const Logger off("");
    EXPECT_FALSE(off.isLoggable(kLogTrace));
    EXPECT_FALSE(off.isLoggable(kLogError));
    TempFile file("qrt-level");
    EXPECT_TRUE(Logger(file.path()).isLoggable(kLogInfo));
}

TEST(ScopeTracer, LogsEnteringAndExiting) {
    TempFile file("qrt-tracer");
    Logger logger(file.path());
    {
        // The inner block ends the tracer's life before the file is read, because the exit record
        // is written on destruction.
        ScopeTracer tracer("doWork", SourceLocation{"/src/Work.cpp", 17, "doWork"}, logger);
    }
    const std::string text = file.read();
    EXPECT_THAT(text, HasSubstr("Work.cpp:17 (doWork)]\n\tTRACE: Entering doWork\n"));
    EXPECT_THAT(text, HasSubstr("Work.cpp:0 (doWork)]\n\tTRACE: Exiting doWork (entered at Work.cpp:17)\n"));
}

}  // namespace
