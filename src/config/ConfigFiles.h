#pragma once

#include <string>

// The files the configuration checks and deletes, named by UTF-8 paths that convert whole.
class ConfigFiles {
public:
    virtual ~ConfigFiles() = default;
    // Whether the file opens for reading.
    virtual bool opensForReading(const std::string& path) const = 0;
    // Deletes the file when it is there; a failure is logged, never raised.
    virtual void deleteFile(const std::string& path) = 0;
};
