#include "config/CountryCode.h"

namespace {

const size_t kCountryLength = 2;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool isCountryCode(const std::string& value) {
    return value.size() == kCountryLength && isAsciiLetter(value[0]) && isAsciiLetter(value[1]);
}
