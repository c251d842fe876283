#pragma once

#include <cstdint>
#include <string>

namespace settings_impl {

// One accepted text of an enumerated setting and the integer it stands for.
struct FixedValue {
    enum Flags : int32_t {
        kCaseSensitive = 1,  // compare byte for byte, else after single-byte lower-casing
        kKeepOwnText = 2,    // the value keeps this entry's text instead of the given one
    };

    std::string text;
    int32_t value = 0;
    int32_t flags = 0;
};

}  // namespace settings_impl
