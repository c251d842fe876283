#pragma once

#include <windows.h>

namespace ipc {

// Owns one kernel handle (null means none) and closes it when it goes.
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() { reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset(HANDLE handle = nullptr);
    HANDLE release();

private:
    HANDLE handle_ = nullptr;
};

}  // namespace ipc
