#pragma once

#include <windows.h>

// Loads "gdiplus.dll" from the system folder; null on failure (logged). The caller frees the
// module (FreeLibrary, or hand it to an AutoModule).
HMODULE QRT_System_LoadLibrary();
