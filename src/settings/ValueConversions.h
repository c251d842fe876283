#pragma once

#include <cstdint>
#include <string>

namespace settings_impl {

// Text to typed payloads; each raises ExceptionCode<302> when no number can be read. Characters
// after a number that was read are ignored.

// Leading space, tab, line feed and vertical tab removed, letters lower-cased; "0x"/"-0x"
// starts hexadecimal, "0"/"-0" octal, anything else decimal; the result must fit 32 bits.
int32_t textToInt(const std::string& text);
// Same trimming and lower-casing; a decimal floating-point number.
double textToDouble(const std::string& text);
// "yes"/"true" and "no"/"false" in any letter case; otherwise an integer that is true when not 0.
bool textToBool(const std::string& text);

// Payloads back to text: decimal, the default stream formatting, "true"/"false".
std::string intToText(int32_t value);
std::string doubleToText(double value);
std::string boolToText(bool value);

}  // namespace settings_impl
