/*
 * Reads UTF-8 strictly, one sequence at a time. Code points are read through next(), which returns
 * the sequence's length, or 0 for a fault, and the callers differ in how they treat that 0:
 * decode() and isValid() give up, cutToUtf16Units() keeps what came before, and withReplacements()
 * marks the byte and goes on. No state is kept between calls.
 */
#include "base/StrictUtf8.h"

#include <cstdint>

namespace strict_utf8 {
namespace {

const char* const kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the sequence at `at` and its code point; 0 for a fault.
size_t next(const std::string& text, size_t at, char32_t& point) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t following = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest value that needs this length; it exposes overlong forms. C0
        // 80 yields 0, below 0x80, and is refused.
        following = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte (80 to BF) or F8 and above cannot start a sequence.
        return 0;
    }
    // Callers keep `at` below the size, so the subtraction cannot wrap; a cut-off sequence ends
    // here before any byte past the end is read.
    if (text.size() - at - 1 < following) return 0;
    for (size_t i = 1; i <= following; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, and the
        // length returned is 3.
        value = (value << 6) | (byte & 0x3F);
    }
    // The bit patterns alone would admit ED A0 80 (0xD800, a surrogate) and F4 90 80 80
    // (0x110000).
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    point = static_cast<char32_t>(value);
    return following + 1;
}

}  // namespace

bool decode(const std::string& text, std::u32string& points) {
    for (size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const size_t length = next(text, at, point);
        if (length == 0) return false;
        points.push_back(point);
        at += length;
    }
    return true;
}

bool isValid(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const size_t length = next(text, at, point);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

size_t byteOrderMarkLength(const char* data, size_t size) {
    // Both sides are plain char, so the comparison holds whether char is signed or not.
    return size >= 3 && data[0] == '\xEF' && data[1] == '\xBB' && data[2] == '\xBF' ? 3 : 0;
}

bool convertsWhole(const std::string& text) { return text.find('\0') == std::string::npos && isValid(text); }

std::string cutToUtf16Units(const std::string& text, size_t units) {
    size_t used = 0;
    for (size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const size_t length = next(text, at, point);
        if (length == 0) return text.substr(0, at);
        const size_t needed = point > 0xFFFF ? 2 : 1;
        // Only a two-unit character can fail with a unit still free. "a" plus U+1F600 cut to 2
        // units gives "a" and U+FFFD; cut to 1 unit it gives just "a".
        if (used + needed > units) return used < units ? text.substr(0, at) + kReplacement : text.substr(0, at);
        used += needed;
        at += length;
    }
    return text;
}

std::string withReplacements(const std::string& text) {
    std::string shown;
    for (size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const size_t length = next(text, at, point);
        shown += length == 0 ? std::string(kReplacement) : text.substr(at, length);
        // Moving one byte past a fault lets the next byte start a sequence: E2 82 41 becomes two
        // U+FFFD and "A".
        at += length == 0 ? 1 : length;
    }
    return shown;
}

}  // namespace strict_utf8
