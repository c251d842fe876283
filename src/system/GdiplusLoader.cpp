/*
 * Builds the full path of gdiplus.dll in the system folder and loads it from there, so the loader
 * has no bare name to search for. A failure at any step is logged and gives null.
 */
#include "GdiplusLoader.h"

#include <cstdio>

#include "base/Logger.h"
#include "base/Tstrings.h"

HMODULE QRT_System_LoadLibrary() {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // When the buffer is too small, GetSystemDirectoryA returns the size it needs, so MAX_PATH or
    // more means that folder holds no usable path.
    if (length == 0 || length >= MAX_PATH) {
        QRT_LOG_ERROR(tstrings::format("GetSystemDirectory failed.  Return Code: %d, ErrorCode: %d",
                                       static_cast<int>(length), static_cast<int>(GetLastError())));
        return nullptr;
    }
    char path[MAX_PATH] = {};
    const int written = std::snprintf(path, sizeof(path), "%s\\%s", folder, "gdiplus.dll");
    if (written < 0 || written >= static_cast<int>(sizeof(path))) {
        QRT_LOG_ERROR(tstrings::format("_snprintf failed.  ErrorCode: %d", static_cast<int>(GetLastError())));
        return nullptr;
    }
    const HMODULE module = LoadLibraryA(path);
    if (!module)
        QRT_LOG_ERROR(tstrings::format("LoadLibrary(%s) failed.  ErrorCode: %d", path, static_cast<int>(GetLastError())));
    return module;
}
