#include "GdiplusLoader.h"

#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"

HMODULE QRT_System_LoadLibrary() {
    // Wide throughout: the system folder may hold characters outside the ANSI code page.
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        QRT_LOG_ERROR(tstrings::format("GetSystemDirectory failed.  Return Code: %d, ErrorCode: %d",
                                       static_cast<int>(length), static_cast<int>(GetLastError())));
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\gdiplus.dll";
    const HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        QRT_LOG_ERROR(tstrings::format("LoadLibrary(%s) failed.  ErrorCode: %d", tstrings::toUtf8(path).c_str(),
                                       static_cast<int>(GetLastError())));
    return module;
}
