#pragma once

#include <utility>

// Owns one handle and closes it through Traits::close when destroyed or reset. Movable, not
// copyable. Traits::invalid() is the value that means "no handle".
template <class Traits>
class AutoHandle {
public:
    using Handle = typename Traits::Handle;

    AutoHandle() noexcept : handle_(Traits::invalid()) {}
    explicit AutoHandle(Handle handle) noexcept : handle_(handle) {}
    ~AutoHandle() { reset(); }

    AutoHandle(AutoHandle&& other) noexcept : handle_(other.release()) {}
    AutoHandle& operator=(AutoHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;

    Handle get() const noexcept { return handle_; }
    bool valid() const noexcept { return Traits::isValid(handle_); }
    explicit operator bool() const noexcept { return valid(); }

    Handle release() noexcept { return std::exchange(handle_, Traits::invalid()); }
    void reset(Handle handle = Traits::invalid()) noexcept {
        const Handle old = std::exchange(handle_, handle);
        if (Traits::isValid(old)) Traits::close(old);
    }

    // For APIs that fill in a handle: closes the current one first.
    Handle* receive() noexcept {
        reset();
        return &handle_;
    }

private:
    Handle handle_;
};

// The traits of a handle whose "none" value is null and that `Close` closes.
template <class H, void (*Close)(H) noexcept>
struct NullHandleTraits {
    using Handle = H;
    static Handle invalid() noexcept { return nullptr; }
    static bool isValid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { Close(h); }
};
