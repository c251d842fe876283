#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "VekError.h"

// A failed Windows call: "<prefix>. System error [<code>](system error <code> (<text>))".
class SysError : public std::exception {
public:
    SysError(const std::string& prefix, DWORD code, const void* functionAddress = nullptr);
    const char* what() const noexcept override { return message_.c_str(); }
    DWORD code() const { return code_; }

private:
    DWORD code_;
    std::string message_;
};

// Throws VekError<SysError> for the calling thread's last error.
#define QRT_THROW_LAST_ERROR(prefix, function)                                                   \
    do {                                                                                         \
        const DWORD qrtLastError_ = GetLastError();                                              \
        QRT_THROW(SysError((prefix), qrtLastError_, reinterpret_cast<const void*>(&(function)))); \
    } while (0)
