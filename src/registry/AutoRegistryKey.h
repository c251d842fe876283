#pragma once

#include <windows.h>

#include "base/AutoHandle.h"

// Closes a registry key, logging a failed close instead of throwing. A null key is ignored.
void closeRegistryKey(HKEY handle) noexcept;

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle invalid() noexcept { return nullptr; }
    static bool isValid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { closeRegistryKey(h); }
};

// Owns one opened registry key and closes it when destroyed or reset.
using AutoRegistryKey = AutoHandle<RegistryKeyTraits>;
