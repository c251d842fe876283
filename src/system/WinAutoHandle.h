#pragma once

#include <windows.h>

#include <utility>

// Closing routines that log a failed close instead of throwing. A null handle is ignored, and
// for file-like handles also INVALID_HANDLE_VALUE.
void closeKernelHandle(HANDLE handle) noexcept;
void closeInternetHandle(void* handle) noexcept;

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

struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static bool isValid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { closeKernelHandle(h); }
};

// Kernel objects (processes, threads, events, mutexes, mappings, files).
using AutoHandleT = AutoHandle<KernelHandleTraits>;

struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool isValid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { closeKernelHandle(h); }
};

// Handles whose "none" value is INVALID_HANDLE_VALUE (CreateFile, toolhelp snapshots).
using AutoFileHandle = AutoHandle<FileHandleTraits>;

struct InternetHandleTraits {
    using Handle = void*;
    static Handle invalid() noexcept { return nullptr; }
    static bool isValid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { closeInternetHandle(h); }
};

// WinINet handles (HINTERNET).
using AutoInternetHandle = AutoHandle<InternetHandleTraits>;

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle invalid() noexcept { return nullptr; }
    static bool isValid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { FreeLibrary(h); }
};

// Loaded libraries (LoadLibrary); freeing is not reported.
using AutoModule = AutoHandle<ModuleTraits>;
