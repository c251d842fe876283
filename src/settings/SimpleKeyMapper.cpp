#include "settings/SimpleKeyMapper.h"

#include <cctype>

namespace settings_impl {

namespace {

// Byte by byte after the C library's single-byte lower-casing, without a lower-cased copy.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const std::string* SimpleKeyMapper::mappedKey(const std::string& key) const {
    if (key == source_ || (!caseSensitive_ && equalIgnoringCase(key, source_))) return &target_;
    return nullptr;
}

}  // namespace settings_impl
