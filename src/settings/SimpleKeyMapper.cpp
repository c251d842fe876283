/*
 * Swaps one configured key for its target and returns other keys unchanged, with a flag telling
 * whether it matched.
 */
#include "settings/SimpleKeyMapper.h"

#include "base/Tstrings.h"

namespace settings_impl {

std::pair<std::string, bool> SimpleKeyMapper::mapKey(const std::string& key) const {
    if (key == source_) return {target_, true};
    if (!caseSensitive_ && tstrings::toLower(key) == tstrings::toLower(source_)) return {target_, true};
    return {key, false};
}

}  // namespace settings_impl
