#include "net/RequestTarget.h"

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool startsEscape(const std::string& text, size_t at) {
    return text[at] == '%' && at + 2 < text.size() && isHexDigit(text[at + 1]) && isHexDigit(text[at + 2]);
}

bool needsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

}  // namespace

std::string percentEncodeRequestTarget(const std::string& target) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(target.size());
    for (size_t at = 0; at < target.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(target[at]);
        if (needsEscape(c) || (c == '%' && !startsEscape(target, at))) {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}
