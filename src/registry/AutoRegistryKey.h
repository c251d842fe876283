#pragma once

#include <windows.h>

#include <utility>

// Closes a registry key, logging a failed close instead of throwing. A null key is ignored.
void closeRegistryKey(HKEY handle) noexcept;

// Owns one opened registry key and closes it when destroyed or reset. Movable, not copyable.
class AutoRegistryKey {
public:
    AutoRegistryKey() noexcept = default;
    explicit AutoRegistryKey(HKEY handle) noexcept : handle_(handle) {}
    ~AutoRegistryKey() { reset(); }

    AutoRegistryKey(AutoRegistryKey&& other) noexcept : handle_(other.release()) {}
    AutoRegistryKey& operator=(AutoRegistryKey&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    AutoRegistryKey(const AutoRegistryKey&) = delete;
    AutoRegistryKey& operator=(const AutoRegistryKey&) = delete;

    HKEY get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }

    HKEY release() noexcept { return std::exchange(handle_, nullptr); }
    void reset(HKEY handle = nullptr) noexcept {
        const HKEY old = std::exchange(handle_, handle);
        if (old != nullptr) closeRegistryKey(old);
    }

    // For APIs that fill in a key: closes the current one first.
    HKEY* receive() noexcept {
        reset();
        return &handle_;
    }

private:
    HKEY handle_ = nullptr;
};
