/*
 * Turns a message and its source place into a two-line record and appends it to the log file. The
 * logging macros, logit() and the catch-block loggers all reach write() on the shared instance; it
 * stamps time, process and thread, formats the record once and hands the text to the platform
 * layer. The path and the folder's place are settled in the constructor, and write() changes no
 * member.
 */
#include "Logger.h"

#include <cstdio>

#include "LogPlatform.h"

namespace {

// Bounds how long a locked file can hold up the caller: ten tries, each followed by a requested
// sleep of 1 ms.
const unsigned kOpenAttempts = 10;

// The platform is asked once and the static serves later records. The catch sits inside the
// initialiser, so a failure settles on "Unknown" instead of being tried again at the next call.
const std::string& moduleName() {
    static const std::string name = [] {
        try {
            return logplatform::moduleName();
        } catch (...) {
            return std::string("Unknown");
        }
    }();
    return name;
}

// The log exists before main() runs, as records may be written from static initialisers.
struct EagerLogger {
    EagerLogger() {
        // Unless an earlier initialiser already reached the logger, building the name first makes
        // it outlive the logger at exit, since statics are destroyed in reverse order.
        moduleName();
        Logger::instance();
    }
} eagerLogger;

}  // namespace

const char* logLevelName(int level) {
    switch (level) {
        case kLogTrace: return "TRACE";
        case kLogInfo: return "INFO";
        case kLogWarning: return "WARNING";
        case kLogError: return "ERROR";
        default: return "UNKNOWN";
    }
}

std::string formatLogRecord(const LogRecord& r) {
    const char* const layout = "[%04u/%02u/%02u %02u:%02u:%02u.%03u, %s (PID: %u, TID: %u), %s:%u (%s)]\n\t%s: %s\n";
    const char* file = fileNamePart(r.where.file);
    // This pass writes nothing and only measures; both calls must pass the same arguments, or the
    // length no longer fits the text.
    const int length = std::snprintf(nullptr, 0, layout, r.year, r.month, r.day, r.hour, r.minute, r.second,
                                     r.millisecond, r.module.c_str(), r.processId, r.threadId, file, r.where.line,
                                     r.where.function.c_str(), logLevelName(r.level), r.message.c_str());
    if (length <= 0) return std::string();
    // One extra byte for the terminator snprintf writes; the resize below takes it off again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), layout, r.year, r.month, r.day, r.hour, r.minute, r.second, r.millisecond,
                  r.module.c_str(), r.processId, r.threadId, file, r.where.line, r.where.function.c_str(),
                  logLevelName(r.level), r.message.c_str());
    text.resize(static_cast<size_t>(length));
    return text;
}

Logger::Logger(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    try {
        folderPlace_ = logplatform::folderPlace(path_);
    } catch (...) {
        // Looked up with every record instead.
    }
}

Logger& Logger::instance() {
    static Logger logger([] {
        try {
            return logplatform::defaultLogPath();
        } catch (...) {
            // An empty path switches logging off for the whole run.
            return std::string();
        }
    }());
    return logger;
}

void Logger::write(int level, const std::string& message, const SourceLocation& where) const noexcept {
    // The level is not checked here: QRT_LOG and logit() ask isLoggable() first, while the
    // catch-block loggers write regardless.
    if (path_.empty()) return;
    try {
        const logplatform::LocalTime now = logplatform::localTime();
        const LogRecord record{now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
                               moduleName(), logplatform::processId(), logplatform::threadId(),
                               where, level, message};
        const std::string text = formatLogRecord(record);
        for (unsigned attempt = 0; attempt < kOpenAttempts; ++attempt) {
            const logplatform::AppendResult result = logplatform::appendDenyingWriters(path_, folderPlace_, text);
            // Only a busy file is worth another try; any other result, refusal included, ends the
            // call. The text was built before the loop, so a late record still carries the time of
            // its call.
            if (result != logplatform::AppendResult::kBusy) return;
            logplatform::sleepMilliseconds(1);
        }
    } catch (...) {
        // A record that cannot be written is lost; logging must never fail its caller.
    }
}

void logit(const std::string& text) {
    if (Logger::instance().isLoggable(kLogInfo)) Logger::instance().write(kLogInfo, text, QRT_HERE);
}

void logCaughtException(const std::exception& error, const SourceLocation& where) noexcept {
    try {
        // Joining the text can throw before write() is entered; without this catch, noexcept would
        // end the program.
        Logger::instance().write(kLogError, std::string("Exception with message '") + error.what() + "' caught", where);
    } catch (...) {
    }
}

void logUnknownException(const SourceLocation& where) noexcept {
    Logger::instance().write(kLogError, "Unknown exception caught", where);
}
