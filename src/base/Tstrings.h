#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Text helpers shared by the whole installer. Byte strings are UTF-8 unless a name says
// otherwise; wide strings are UTF-16 and exist on Windows only.
namespace tstrings {

// printf-style formatting of any length. A null format throws std::invalid_argument.
std::string format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string vformat(const char* format, va_list args);

// Each byte through the C library's single-byte lower-case conversion.
std::string toLower(const std::string& text);

enum CompareMode { kExact = 0, kIgnoreCase = 1 };
bool equalsText(const std::string& a, const std::string& b, int mode);

// Splits at every delimiter; empty parts are kept. Empty text or delimiter gives no parts.
std::vector<std::string> split(const std::string& delimiter, const std::string& text);

// Replaces every occurrence, continuing after each inserted replacement.
std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// Removes leading and trailing bytes that are in `characters`.
std::string trim(const std::string& text, const std::string& characters);

std::string toText(int32_t value);
std::string toText(uint32_t value);

// Fills a message text from a string table: each "%s" takes the next argument (an empty text
// once they run out), "%%" becomes "%", and every other "%" stays as it stands. Translations
// are data, never printf formats: a stray "%" in one must not read arguments that do not exist.
// Arguments are inserted as they are, never searched for placeholders themselves.
std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& arguments);

#ifdef _WIN32
std::string toUtf8(const std::wstring& wide);
// Text that is not valid UTF-8 (base/StrictUtf8.h, whatever the system's own conversion would
// let through) converts to an empty string.
std::wstring toUtf16(const std::string& utf8);
// The UTF-16 form of a text that must arrive whole; raises std::invalid_argument when
// strict_utf8::convertsWhole is false, instead of handing on an empty or shortened text.
std::wstring toUtf16Whole(const std::string& utf8);
// To the system's ANSI code page; unmappable characters become the code page's default.
std::string toAnsi(const std::wstring& wide);
std::string utf8ToAnsi(const std::string& utf8);
#endif

}  // namespace tstrings
