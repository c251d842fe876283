/*
 * Reads one string-table entry and converts it for the caller. The read tries the named language,
 * then that language's neutral table, then the system's pick through Resource::getPtr. The public
 * readers share this path and differ in the encoding and in what they return when it fails.
 */
#include "StringResource.h"

#include "base/Logger.h"
#include "base/Tstrings.h"

// A string table holds blocks of 16 entries, each a length in characters followed by the characters.
bool StringResource::readIn(LANGID language, std::wstring& text) const {
    const HRSRC found = FindResourceExW(instance_, RT_STRING, MAKEINTRESOURCEW(id_ / 16 + 1), language);
    if (!found) return false;
    const HGLOBAL loaded = LoadResource(instance_, found);
    const wchar_t* entry = loaded ? static_cast<const wchar_t*>(LockResource(loaded)) : nullptr;
    if (!entry) return false;
    const wchar_t* const end = entry + SizeofResource(instance_, found) / sizeof(wchar_t);
    // Entries can be reached only by stepping over the lengths before them: id 2042 is entry 2042
    // % 16 = 10 of its block. An empty entry is a lone 0 and moves the pointer by one.
    for (unsigned index = 0; index < id_ % 16; ++index) {
        if (entry >= end) return false;
        entry += 1 + *entry;
    }
    // A text that would run past the block counts as unreadable, while a length of 0 passes and
    // gives an empty text, not the fallback.
    if (entry >= end || entry + 1 + *entry > end) return false;
    text.assign(entry + 1, *entry);
    return true;
}

bool StringResource::read(std::wstring& text) const {
    if (hasLanguage_ && (readIn(language_, text) || readIn(MAKELANGID(PRIMARYLANGID(language_), SUBLANG_NEUTRAL), text)))
        return true;
    // Logged under the name callers know this reader by.
    const SourceLocation where{__FILE__, static_cast<unsigned>(__LINE__), "StringResource::string"};
    // getPtr throws when the block is missing; catching it here is what lets the callers return
    // their fallback.
    try {
        size_t size = 0;
        const wchar_t* characters = static_cast<const wchar_t*>(getPtr(size));
        // The size is in bytes and the characters have no terminator, so the length must be passed
        // on.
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

std::string StringResource::utf8() const {
    std::wstring text;
    return read(text) ? tstrings::toUtf8(text) : std::string();
}
