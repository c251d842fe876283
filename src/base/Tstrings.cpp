/*
 * Formats, compares, splits and rewrites byte strings, leaving the inputs untouched. format() is a
 * thin wrapper that hands its arguments to vformat(); the other helpers stand alone. They work on
 * bytes, not characters, and lower-casing follows the C library's current locale.
 */
#include "Tstrings.h"

#include <cctype>
#include <cstdio>

#include "VekError.h"

namespace tstrings {

std::string vformat(const char* format, va_list args) {
    if (!format) QRT_THROW(std::invalid_argument("Destination buffer can't be NULL"));
    va_list sizing;
    // Measuring uses up a va_list, so it runs on a copy and `args` stays fresh for the writing
    // pass.
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) QRT_THROW(std::runtime_error(std::string("Invalid format string: ") + format));
    // The extra byte takes vsnprintf's terminator and is cut off afterwards.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(&result[0], result.size(), format, args);
    result.resize(static_cast<size_t>(length));
    return result;
}

std::string format(const char* format, ...) {
    if (!format) QRT_THROW(std::invalid_argument("Destination buffer can't be NULL"));
    va_list args;
    va_start(args, format);
    // vformat() can throw, and va_end must run on that path too before the exception leaves.
    try {
        std::string result = vformat(format, args);
        va_end(args);
        return result;
    } catch (...) {
        va_end(args);
        throw;
    }
}

std::string toLower(const std::string& text) {
    std::string result(text);
    // The C library's tolower is undefined for negative values other than EOF, which bytes from
    // 0x80 up would be as signed char.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Byte by byte, each through the C library's single-byte lower-casing, without lower-cased
// copies: the key mappers ask it for every line of every settings text.
bool equalsText(const std::string& a, const std::string& b, int mode) {
    // Any mode but kIgnoreCase compares exactly. Lower-casing byte by byte keeps the length, so
    // texts of different sizes cannot match and == settles them at once.
    if (mode != kIgnoreCase || a.size() != b.size()) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        // Identical bytes skip both library calls.
        if (a[i] != b[i] &&
            std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::vector<std::string> split(const std::string& delimiter, const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty() || delimiter.empty()) return parts;
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    // What follows the last delimiter is always a part, even when empty: "a,,b" gives "a", "" and
    // "b", and "a," gives "a" and "".
    parts.push_back(text.substr(start));
    return parts;
}

std::string replaceAll(const std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search matches at every position, so the loop below would not end.
    if (search.empty()) return text;
    std::string result(text);
    for (size_t at = result.find(search); at != std::string::npos; at = result.find(search, at)) {
        result.replace(at, search.size(), replacement);
        // Stepping over the inserted text keeps a replacement that contains the search from being
        // replaced again: "a" to "aa" turns "aa" into "aaaa" and stops.
        at += replacement.size();
    }
    return result;
}

std::string trim(const std::string& text, const std::string& characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return std::string();
    // Some byte is known to stay, so this search succeeds and `last` is not before `first`.
    const size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::string fillPlaceholders(const std::string& text, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(text.size());
    size_t next = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        // At the last byte the NUL stands in for a next one, so a closing "%" is copied as it
        // stands.
        const char following = at + 1 < text.size() ? text[at + 1] : '\0';
        if (text[at] == '%' && following == 's') {
            if (next < arguments.size()) result += arguments[next];
            // Counted even when no argument is left. "%s of %s, 100%%" with the single argument
            // "3" gives "3 of , 100%".
            ++next;
            ++at;
        } else if (text[at] == '%' && following == '%') {
            result += '%';
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

std::string toText(int32_t value) { return std::to_string(value); }
std::string toText(uint32_t value) { return std::to_string(value); }

}  // namespace tstrings
