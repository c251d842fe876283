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

// WinINet handles (HINTERNET).
using AutoInternetHandle = AutoHandle<NullHandleTraits<void*, closeInternetHandle>>;

inline void freeModule(HMODULE module) noexcept { FreeLibrary(module); }

// Loaded libraries (LoadLibrary); freeing is not reported.
using AutoModule = AutoHandle<NullHandleTraits<HMODULE, freeModule>>;
