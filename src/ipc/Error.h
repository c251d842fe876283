#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace ipc {

// The errors of the concurrency primitives; raised wrapped in VekError, which adds the place.
class Error : public std::exception {
public:
    const char* what() const noexcept override { return "ipc error"; }
};

// A failed system call; carries the system error code and its text.
class PlatformError : public Error {
public:
    explicit PlatformError(uint32_t code);
    const char* what() const noexcept override { return message_.c_str(); }
    uint32_t code() const { return code_; }

private:
    uint32_t code_;
    std::string message_;
};

// A bounded wait ran out of time.
class TimeoutExpiredError : public Error {
public:
    const char* what() const noexcept override { return "ipc error. Timeout expired"; }
};

}  // namespace ipc

// Throws VekError<ipc::PlatformError> for the calling thread's last error.
#define QRT_THROW_IPC_LAST_ERROR() QRT_THROW(::ipc::PlatformError(static_cast<uint32_t>(GetLastError())))
