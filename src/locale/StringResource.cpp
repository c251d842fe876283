#include "StringResource.h"

#include "base/Logger.h"
#include "base/Tstrings.h"

bool StringResource::read(std::wstring& text) const {
    // Logged under the name callers know this reader by.
    const SourceLocation where{__FILE__, static_cast<unsigned>(__LINE__), "StringResource::string"};
    try {
        size_t size = 0;
        const wchar_t* characters = static_cast<const wchar_t*>(getPtr(size));
        text = characters ? std::wstring(characters, size / sizeof(wchar_t)) : std::wstring();
        return true;
    } catch (const std::exception& error) {
        logCaughtException(error, where);
    } catch (...) {
        logUnknownException(where);
    }
    return false;
}

std::wstring StringResource::wide(const std::wstring& fallback) const {
    std::wstring text;
    return read(text) ? text : fallback;
}

std::string StringResource::string(const std::string& fallback) const {
    std::wstring text;
    return read(text) ? tstrings::toAnsi(text) : fallback;
}
