#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// A resource of a module's own file, found by name or id and type.
class Resource {
public:
    Resource(const std::string& name, const wchar_t* type, HINSTANCE instance);
    Resource(unsigned id, const wchar_t* type, HINSTANCE instance);

    // Address of the resource's bytes (read-only, living as long as the module) and their size.
    // For a string-table resource: the string's UTF-16 characters, not terminated.
    const void* getPtr(size_t& size) const;

    const std::string& nameText() const { return nameText_; }
    const std::string& typeText() const { return typeText_; }

private:
    std::string describe() const;

    HINSTANCE instance_;
    std::wstring name_;
    std::string nameText_;
    unsigned id_ = 0;
    const wchar_t* type_;
    std::string typeText_;
};
