#pragma once

#include <cstdint>
#include <stdexcept>

namespace settings {

// Every failure inside the settings library carries one of these codes; the operation table
// hands them to its callers as result codes.
enum ErrorCode : int32_t {
    kInternalError = 200,        // a system call failed, or an unexpected exception
    kAccepted = 300,             // parser protocol: entry accepted
    kNullArgument = 300,         // operation table: a required argument was null
    kKeyWithoutValue = 301,      // parser: key without value; model: no value of that type
    kEmptyKey = 302,             // parser: empty key; model: text not convertible
    kInvalidKey = 303,           // parser: invalid key; model: key not present
    kInvalidValue = 304,         // parser: invalid value; a file could not be opened
    kInvalidComment = 305,
    kWriteFailed = 306,
    kReadFailed = 307,
    kRenameFailed = 308,         // reserved
    kRemoveFailed = 309,         // reserved
    kPathTooLong = 310,
    kPathInvalid = 311,
    kPathNotPlainText = 312,
    kMalformedText = 313,
    kTextNotPlainText = 314,
    kFileTooLong = 315,
};

// A failure with a library code; its message is empty (callers map codes to texts).
class Exception : public std::runtime_error {
public:
    explicit Exception(int32_t code) : std::runtime_error(""), code_(code) {}
    int32_t code() const { return code_; }

private:
    int32_t code_;
};

}  // namespace settings
