/*
 * Looks a key up in the mappers, newest first; mappings do not cascade, since the first success
 * ends the walk.
 */
#include "settings/KeyMapperChain.h"

namespace settings_impl {

std::string KeyMapperChain::mapKey(const std::string& key) const {
    for (auto mapper = mappers_.rbegin(); mapper != mappers_.rend(); ++mapper) {
        std::pair<std::string, bool> result = (*mapper)->mapKey(key);
        if (result.second) return std::move(result.first);
    }
    return key;
}

}  // namespace settings_impl
