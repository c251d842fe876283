#pragma once

#include <string>

// The installer's one answer to "is this text whole": UTF-8 read the way the system's wide
// conversion reads it when invalid characters are errors: no overlong form, no encoded
// surrogate, nothing above U+10FFFF, no cut-off sequence. The same on every platform and every
// system version, so that a text the installer accepts never depends on which conversion it
// meets later. (The settings format's own plain-text test is structural only and answers the
// format's questions alone.)
namespace strict_utf8 {

// Appends each code point of `text` to `points`; false at the first fault (`points` then holds
// those before it).
bool decode(const std::string& text, std::u32string& points);

// Whether the whole text is valid UTF-8 (empty included; a NUL character is one).
bool isValid(const std::string& text);

// Whether the text reaches a wide system call whole: valid UTF-8 (empty included) without a NUL
// character, which would end the wide string early.
bool convertsWhole(const std::string& text);

// Valid `text` cut to at most `units` UTF-16 code units, as the wide form cut there and
// converted back: a character whose surrogate pair the cut splits leaves U+FFFD in its place.
std::string cutToUtf16Units(const std::string& text, size_t units);

// The length of a UTF-8 byte-order mark at the very start of the `size` bytes at `data`: 3, or 0
// when they do not start with one. Editors and servers put it before UTF-8 text; it is no part
// of the text.
size_t byteOrderMarkLength(const char* data, size_t size);

// The text with U+FFFD in place of each byte that starts no valid sequence, so that a message
// naming a faulty text can still be shown; valid text comes back unchanged.
std::string withReplacements(const std::string& text);

}  // namespace strict_utf8
