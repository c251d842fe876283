#pragma once

#include <windows.h>

#include <string>

#include "locale/Resource.h"

// One string-table entry of a module, in the language the system picks for the thread, or in a
// language the caller names (the system's pick need not be the language the run chose).
class StringResource : public Resource {
public:
    StringResource(unsigned id, HINSTANCE instance) : Resource(id, RT_STRING, instance), id_(id), instance_(instance) {}
    // The entry in `language` (exactly, else its primary language's neutral table); when the
    // module has neither, the system's pick.
    StringResource(unsigned id, HINSTANCE instance, LANGID language)
        : Resource(id, RT_STRING, instance), id_(id), instance_(instance), language_(language), hasLanguage_(true) {}

    // The text in the ANSI code page, or `fallback` (logged) when the string cannot be read.
    std::string string(const std::string& fallback = std::string()) const;
    // The same text in UTF-16, for wide Windows calls: nothing is lost to the code page.
    std::wstring wide(const std::wstring& fallback = std::wstring()) const;
    // The same text in UTF-8, for the pages' texts and the prompts; empty when it cannot be read.
    std::string utf8() const;

private:
    bool read(std::wstring& text) const;
    bool readIn(LANGID language, std::wstring& text) const;

    unsigned id_;
    HINSTANCE instance_;
    LANGID language_ = 0;
    bool hasLanguage_ = false;
};
