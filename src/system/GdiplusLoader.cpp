#include "GdiplusLoader.h"

#include <string>

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "system/SystemLibrary.h"

namespace {

const wchar_t* const kGdiplus = L"gdiplus.dll";

}  // namespace

HMODULE QRT_System_LoadLibrary() {
    // By its wide path in the system folder, which may hold characters outside the ANSI code
    // page; its imports come from there too, never from the installer's own folder.
    const HMODULE module = LoadSystemLibrary(kGdiplus);
    if (module) return module;
    const DWORD error = GetLastError();
    const std::wstring path = SystemLibraryPath(kGdiplus);
    if (path.empty())
        QRT_LOG_ERROR(tstrings::format("GetSystemDirectory failed.  Return Code: %d, ErrorCode: %d", 0,
                                       static_cast<int>(error)));
    else
        QRT_LOG_ERROR(tstrings::format("LoadLibrary(%s) failed.  ErrorCode: %d", tstrings::toUtf8(path).c_str(),
                                       static_cast<int>(error)));
    return nullptr;
}
