// The loader of the delay-loaded libraries (QRT_DELAY_LOADED_LIBRARIES in the build): the
// runtime library's helper would load each by its bare name, searching the application folder
// first. This hook loads it by its full path in the system folder instead. When that fails the
// bare name is still never tried: the hook raises the helper's own "module not found"
// exception, as a missing library would.
#include <windows.h>
#include <delayimp.h>

#include <string>

#include "SystemLibrary.h"
#include "base/Logger.h"
#include "base/SystemErrorText.h"

namespace {

FARPROC WINAPI loadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary) return nullptr;
    // The names come from the executable's own delay-import table: plain ASCII file names.
    const std::string name(info->szDll);
    const HMODULE module = LoadSystemLibrary(std::wstring(name.begin(), name.end()));
    if (module) return reinterpret_cast<FARPROC>(module);
    info->dwLastError = GetLastError();
    QRT_LOG_ERROR("Cannot load " << name << " from the system folder: " << systemErrorText(info->dwLastError));
    ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
    RaiseException(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), 0, 1, &argument);
    return nullptr;
}

}  // namespace

// Declared by delayimp.h with C linkage; this definition replaces the runtime library's empty one.
PfnDliHook __pfnDliNotifyHook2 = loadFromSystemFolder;
