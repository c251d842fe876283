#include "settings/KeyMapperChain.h"

namespace settings_impl {

std::string KeyMapperChain::mapKey(const std::string& key) const {
    for (auto mapper = mappers_.rbegin(); mapper != mappers_.rend(); ++mapper)
        if (const std::string* mapped = (*mapper)->mappedKey(key)) return *mapped;
    return key;
}

}  // namespace settings_impl
