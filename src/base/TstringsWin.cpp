/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page through the Windows conversion calls.
 * Each direct conversion calls the system twice, first for the size and then to fill a buffer of
 * that size. toUtf16() lets the strict check decide before the system sees the text;
 * toUtf16Whole() and utf8ToAnsi() build on it.
 */
#include <windows.h>

#include "StrictUtf8.h"
#include "Tstrings.h"
#include "VekError.h"

namespace tstrings {

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    // With an explicit length, embedded NUL characters are converted too and the measured size
    // includes no terminator.
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size < 0) QRT_THROW(std::runtime_error("Unexpected reply from WideCharToMultiByte()"));
    // For non-empty input 0 is the call's sign of failure; it becomes an empty text, not an
    // exception.
    if (size == 0) return std::string();
    std::string result(static_cast<size_t>(size), '\0');
    // The second pass must fill exactly what the first measured; otherwise the result would carry
    // stray NULs at its end.
    if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, &result[0], size, nullptr, nullptr) != size)
        QRT_THROW(std::runtime_error("Unexpected reply from WideCharToMultiByte()"));
    return result;
}

std::wstring toUtf16(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // Older systems' conversion lets encoded surrogates through, or drops overlong forms
    // without an error: the one strict check decides on every system.
    if (!strict_utf8::isValid(utf8)) return std::wstring();
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (size < 0) QRT_THROW(std::runtime_error("Unexpected reply from MultiByteToWideChar()"));
    // As in toUtf8(), a failed measurement gives an empty text.
    if (size == 0) return std::wstring();
    std::wstring result(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, &result[0], size) != size)
        QRT_THROW(std::runtime_error("Unexpected reply from MultiByteToWideChar()"));
    return result;
}

std::wstring toUtf16Whole(const std::string& utf8) {
    // Checked first because toUtf16() would answer a faulty text with an empty one, which the
    // caller could not tell from an empty input.
    if (!strict_utf8::convertsWhole(utf8)) QRT_THROW(std::invalid_argument("Text is not valid UTF-8 or holds a NUL character"));
    return toUtf16(utf8);
}

std::string toAnsi(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    // Unlike the UTF-8 conversions, this one raises no error of its own: a failure in either pass
    // gives an empty text.
    if (size <= 0) return std::string();
    std::string result(static_cast<size_t>(size), '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &result[0], size, nullptr, nullptr);
    result.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return result;
}

// Invalid UTF-8 comes out empty: toUtf16() returns an empty text and toAnsi() passes that on.
std::string utf8ToAnsi(const std::string& utf8) { return toAnsi(toUtf16(utf8)); }

}  // namespace tstrings
