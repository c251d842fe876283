#pragma once

#include <windows.h>

#include <string>

#include "WinAutoHandle.h"

// A loaded library, freed when the object goes or is replaced. Movable, not copyable.
class Dll {
public:
    // Loads by name with the system's search rules; failure throws VekError<SysError>.
    explicit Dll(const std::wstring& name);
    // Loads `name` (a file name) from the system folder only, so that a library of the same name
    // in the current or the application folder is never taken. Every library the installer
    // loads at run time comes this way; failure throws VekError<SysError>.
    static Dll fromSystemFolder(const std::wstring& name);

    Dll(Dll&&) noexcept = default;
    Dll& operator=(Dll&&) noexcept = default;

    HMODULE handle() const { return module_.get(); }
    const std::wstring& name() const { return name_; }
    // The exported function, or null when the library does not export it.
    FARPROC functionAddress(const std::string& functionName) const;

private:
    Dll(HMODULE module, std::wstring name);

    AutoModule module_;
    std::wstring name_;
};
