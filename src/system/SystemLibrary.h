#pragma once

#include <windows.h>

#include <string>

// Libraries of the system folder, loaded by their full path. A bare name would let the loader
// search the application folder first, where anyone who can write beside the installer (a
// download folder) could put a library of that name; the elevated installer would run it.

// The full path of `fileName` in the system folder; empty (last error set) when the folder is
// unknown or `fileName` is not a plain file name.
std::wstring SystemLibraryPath(const std::wstring& fileName);

// Loads `fileName` from the system folder; the libraries it imports are taken from there too.
// Null, with the last error set, when it cannot be loaded. Never throws.
HMODULE LoadSystemLibrary(const std::wstring& fileName);
