#pragma once

#include <windows.h>

#include "base/AutoHandle.h"

// Closes a registry key, logging a failed close instead of throwing. A null key is ignored.
void closeRegistryKey(HKEY handle) noexcept;

// Owns one opened registry key and closes it when destroyed or reset.
using AutoRegistryKey = AutoHandle<NullHandleTraits<HKEY, closeRegistryKey>>;
