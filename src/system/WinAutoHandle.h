#pragma once

#include <windows.h>

#include "base/AutoHandle.h"

// Closing routines that log a failed close instead of throwing. A null handle is ignored, and
// for file-like handles also INVALID_HANDLE_VALUE.
void closeKernelHandle(HANDLE handle) noexcept;
void closeInternetHandle(void* handle) noexcept;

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
