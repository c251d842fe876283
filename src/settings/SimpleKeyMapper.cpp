#include "settings/SimpleKeyMapper.h"

#include "base/Tstrings.h"

namespace settings_impl {

const std::string* SimpleKeyMapper::mappedKey(const std::string& key) const {
    if (tstrings::equalsText(key, source_, caseSensitive_ ? tstrings::kExact : tstrings::kIgnoreCase)) return &target_;
    return nullptr;
}

}  // namespace settings_impl
