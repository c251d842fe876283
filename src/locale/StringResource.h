#pragma once

#include <windows.h>

#include <string>

#include "locale/Resource.h"

// One string-table entry of a module, in the language the system picks for the thread.
class StringResource : public Resource {
public:
    StringResource(unsigned id, HINSTANCE instance) : Resource(id, RT_STRING, instance) {}

    // The text in the ANSI code page, or `fallback` (logged) when the string cannot be read.
    std::string string(const std::string& fallback = std::string()) const;
    // The same text in UTF-16, for wide Windows calls: nothing is lost to the code page.
    std::wstring wide(const std::wstring& fallback = std::wstring()) const;

private:
    bool read(std::wstring& text) const;
};
