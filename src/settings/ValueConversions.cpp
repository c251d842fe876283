#include "settings/ValueConversions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/Tstrings.h"
#include "base/VekError.h"
#include "settings/ExceptionCode.h"

namespace settings_impl {
namespace {

std::string trimmedLowerCase(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\n\v");
    return tstrings::toLower(first == std::string::npos ? std::string() : text.substr(first));
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

// Reads a signed 32-bit number in `base` the way a stream extraction does: white space skipped,
// an optional sign, for base 16 an optional "0x", then as many digits as fit the base. No
// digit, or a value outside the 32-bit range, fails.
int32_t readInteger(const std::string& text, int base) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    bool sawDigit = false;
    if (base == 16 && at < text.size() && text[at] == '0') {
        sawDigit = true;
        ++at;
        if (at < text.size() && text[at] == 'x') ++at;
    }
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t magnitude = 0;
    for (; at < text.size() && digitValue(text[at]) < base; ++at) {
        sawDigit = true;
        magnitude = magnitude * base + digitValue(text[at]);
        if (magnitude > limit) QRT_THROW(ConversionError());
    }
    if (!sawDigit) QRT_THROW(ConversionError());
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

int32_t textToInt(const std::string& text) {
    const std::string prepared = trimmedLowerCase(text);
    if (startsWith(prepared, "0x") || startsWith(prepared, "-0x")) return readInteger(prepared, 16);
    if (startsWith(prepared, "0") || startsWith(prepared, "-0")) return readInteger(prepared, 8);
    return readInteger(prepared, 10);
}

// The leading number of the text in the C locale (the program never changes it), as a standard
// stream reads it: decimal digits with an optional sign, point and exponent; no infinity or NaN,
// and of a hexadecimal form only its leading 0; out of range fails.
double textToDouble(const std::string& text) {
    std::string prepared = trimmedLowerCase(text);
    const size_t digits = prepared.find_first_not_of("+-");
    if (digits == std::string::npos || prepared[digits] == 'i' || prepared[digits] == 'n')
        QRT_THROW(ConversionError());
    if (prepared.compare(digits, 2, "0x") == 0) prepared.resize(digits + 1);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(prepared.c_str(), &end);
    if (end == prepared.c_str() || errno == ERANGE) QRT_THROW(ConversionError());
    return value;
}

bool textToBool(const std::string& text) {
    const std::string lower = tstrings::toLower(text);
    if (lower == "yes" || lower == "true") return true;
    if (lower == "no" || lower == "false") return false;
    return textToInt(text) != 0;
}

std::string intToText(int32_t value) { return std::to_string(value); }

// As a standard stream writes it: %g in the C locale.
std::string doubleToText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string boolToText(bool value) { return value ? "true" : "false"; }

}  // namespace settings_impl
