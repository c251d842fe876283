/*
 * Remembers the log file's size when constructed, and on each text() call reads from there to the
 * current end.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "base/Logger.h"

// What the process-wide log gained since this object was made.
class LogTail {
public:
    LogTail() : start_(size()) {}

    std::string text() const {
        std::ifstream in(Logger::instance().path(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(start_));
        std::stringstream tail;
        tail << in.rdbuf();
        return tail.str();
    }

private:
    // A log that cannot be opened counts as empty, so the tail then starts at its beginning.
    static std::streamoff size() {
        std::ifstream in(Logger::instance().path(), std::ios::binary | std::ios::ate);
        return in ? static_cast<std::streamoff>(in.tellg()) : 0;
    }

    std::streamoff start_;
};
