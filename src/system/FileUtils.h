#pragma once

#include <cstdint>
#include <string>

// Paths and files. Paths are UTF-8; "\" and "/" both count as separators.
class FileUtils {
public:
    struct FileVersion {
        uint16_t major = 0, minor = 0, third = 0, fourth = 0;
    };

    // The part after the last separator; the whole path when there is none.
    static std::string basename(const std::string& path);
    // The part before the last separator; empty when there is none.
    static std::string dirname(const std::string& path);
    // a without trailing separators + "\" + b without one leading separator; a when b is
    // empty, b when a is empty.
    static std::string join(const std::string& a, const std::string& b);
    static std::string stripTrailingSeparators(const std::string& path);

#ifdef _WIN32
    static bool exists(const std::string& path);
    // Creates the folder (not its parents); true when it exists afterwards. On false,
    // GetLastError() tells why.
    static bool createFolder(const std::string& path);

    // A new empty file folder\prefix<number>.extension, the number starting at the tick count;
    // throws std::runtime_error "cannot create temp file" after 100 names in use.
    static std::string createTempFile(const std::string& folder, const std::string& prefix,
                                      const std::string& extension);
    // The same with the first number given.
    static std::string createTempFile(const std::string& folder, const std::string& prefix,
                                      const std::string& extension, uint32_t firstNumber);

    // Throws std::runtime_error "DeleteFile failed" (the reason is logged).
    static void deleteFile(const std::string& path);
    static bool tryDeleteFile(const std::string& path);
    // Asks the system to delete the file at the next restart; throws VekError<SysError>.
    static void deleteOnReboot(const std::string& path);
    // Deletes the file now or, when it is in use, at the next restart. A missing file is fine.
    static void deletePersistentFile(const std::string& path);

    // The file's fixed version; every failure is logged and thrown as std::runtime_error.
    static FileVersion getFileVersion(const std::string& path);
#endif
};
