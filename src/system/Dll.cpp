/*
 * Wraps a module handle: the public constructor loads by name, while fromSystemFolder loads first
 * and passes the handle to the private constructor.
 */
#include "Dll.h"

#include "SystemLibrary.h"
#include "base/SysError.h"
#include "base/Tstrings.h"

Dll::Dll(const std::wstring& name) : module_(LoadLibraryW(name.c_str())), name_(name) {
    if (!module_) QRT_THROW_LAST_ERROR("LoadLibraryW(" + tstrings::toUtf8(name) + ") failed", LoadLibraryW);
}

Dll::Dll(HMODULE module, std::wstring name) : module_(module), name_(std::move(name)) {}

Dll Dll::fromSystemFolder(const std::wstring& name) {
    const HMODULE module = LoadSystemLibrary(name);
    if (!module) QRT_THROW_LAST_ERROR("LoadLibraryExW(" + tstrings::toUtf8(name) + ") failed", LoadLibraryExW);
    // The new object takes over the module, and name() gives the SystemLibraryPath result instead
    // of the bare name.
    return Dll(module, SystemLibraryPath(name));
}

FARPROC Dll::functionAddress(const std::string& functionName) const {
    return module_ ? GetProcAddress(module_.get(), functionName.c_str()) : nullptr;
}
