#pragma once

#include <exception>
#include <string>

#include "LogText.h"
#include "SourceLocation.h"

enum LogLevel { kLogTrace = 0, kLogInfo = 1, kLogWarning = 2, kLogError = 3 };

// "TRACE", "INFO", "WARNING", "ERROR"; "UNKNOWN" for any other number.
const char* logLevelName(int level);

// The fields of one record; formatted into two lines, the second indented by a tab.
struct LogRecord {
    unsigned year, month, day, hour, minute, second, millisecond;
    std::string module;
    unsigned processId, threadId;
    SourceLocation where;
    int level;
    std::string message;
};
std::string formatLogRecord(const LogRecord& record);

// The process-wide log. Each record is one open-append-write-close of the file, so threads and
// processes writing the same file never interleave inside a record; the open is retried for a
// short while and the record is dropped when the file stays locked. Logging never throws.
class Logger {
public:
    // An empty path switches logging off.
    explicit Logger(std::string path);

    // The installer's log: "qusched.log" in the temporary-files folder.
    static Logger& instance();

    // Whether a record of `level` would be written: the level admits it and there is a file.
    // Messages are built only then.
    bool isLoggable(int level) const { return !path_.empty() && level_ <= level; }
    void write(int level, const std::string& message, const SourceLocation& where) const noexcept;
    const std::string& path() const { return path_; }

private:
    int level_ = kLogTrace;
    std::string path_;
    // Where the file's folder lies, looked up once here: a record is written only to the file in
    // that very place, so every record is spared the folder's own open and look-up. Empty when
    // it could not be told then: each record looks again.
    std::string folderPlace_;
};

// One INFO line; every record written by it carries the same source location.
void logit(const std::string& text);

// The catch-block loggers: "Exception with message '...' caught" and "Unknown exception caught",
// both at ERROR with the location of the enclosing function.
void logCaughtException(const std::exception& error, const SourceLocation& where) noexcept;
void logUnknownException(const SourceLocation& where) noexcept;

#define QRT_LOG(level, expression)                                         \
    do {                                                                   \
        if (::Logger::instance().isLoggable(level)) {                      \
            ::LogText qrtLogText_;                                         \
            qrtLogText_ << expression;                                     \
            ::Logger::instance().write(level, qrtLogText_.str(), QRT_HERE); \
        }                                                                  \
    } while (0)

#define QRT_LOG_TRACE(expression) QRT_LOG(kLogTrace, expression)
#define QRT_LOG_INFO(expression) QRT_LOG(kLogInfo, expression)
#define QRT_LOG_WARNING(expression) QRT_LOG(kLogWarning, expression)
#define QRT_LOG_ERROR(expression) QRT_LOG(kLogError, expression)
#define QRT_LOG_CAUGHT(error) ::logCaughtException((error), QRT_HERE)
#define QRT_LOG_UNKNOWN_EXCEPTION() ::logUnknownException(QRT_HERE)
