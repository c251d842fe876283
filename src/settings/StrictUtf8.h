#pragma once

#include <string>

// UTF-8 read the way the system's wide conversion reads it when invalid characters are errors:
// no overlong form, no encoded surrogate, nothing above U+10FFFF, no cut-off sequence.
namespace strict_utf8 {

// Appends each code point of `text` to `points`; false at the first fault (`points` then holds
// those before it).
bool decode(const std::string& text, std::u32string& points);

// Whether the text reaches a wide system call whole: valid UTF-8 (empty included) without a NUL
// character, which would end the wide string early.
bool convertsWhole(const std::string& text);

// Valid `text` cut to at most `units` UTF-16 code units, as the wide form cut there and
// converted back: a character whose surrogate pair the cut splits leaves U+FFFD in its place.
std::string cutToUtf16Units(const std::string& text, size_t units);

}  // namespace strict_utf8
