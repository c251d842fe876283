/*
 * Turns text into the inside of a script string literal in one pass over its UTF-8 bytes, looking
 * two bytes ahead for the line separators.
 */
#include "ui/ScriptLiteral.h"

#include <cstdio>

namespace ui {

namespace {

std::string hexEscape(unsigned char c) {
    // Two digits every time, as a script's \x takes exactly two: a line feed before "b" gives
    // \x0ab, read as line feed and "b".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
    return buffer;
}

// U+2028 and U+2029 end a line inside an ES5 string literal; in UTF-8 they are E2 80 A8/A9.
bool isLineSeparatorAt(const std::string& text, size_t i) {
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9);
}

}  // namespace

std::string scriptLiteral(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isLineSeparatorAt(text, i)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Moves to the last byte of the sequence; the loop's ++i then steps past it.
            i += 2;
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\'' || c == '"' || c == '<' || c == '>' || c < 0x20 || c == 0x7F) {
            out += hexEscape(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace ui
