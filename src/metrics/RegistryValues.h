#pragma once

#include <windows.h>

#include <string>

// Small registry steps that report the system result instead of throwing, for the routines that
// pass registry results on as their own.
namespace regvalues {

LSTATUS openKey(HKEY parent, const std::string& path, REGSAM access, HKEY& key);
LSTATUS createKey(HKEY parent, const std::string& path, REGSAM access, HKEY& key);
LSTATUS readDword(HKEY key, const std::string& name, DWORD& value);
// REG_SZ text; one trailing zero character is dropped. ERROR_MORE_DATA when it has more than
// `maxBytes` bytes of data.
LSTATUS readString(HKEY key, const std::string& name, std::string& value, DWORD maxBytes = 2048);
LSTATUS writeDword(HKEY key, const std::string& name, DWORD value);
// Written with its terminating zero, as readers of REG_SZ data expect.
LSTATUS writeString(HKEY key, const std::string& name, const std::string& value);
LSTATUS deleteValue(HKEY key, const std::string& name);

}  // namespace regvalues
