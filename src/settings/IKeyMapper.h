#pragma once

#include <string>
#include <utility>

namespace settings_impl {

class IKeyMapper {
public:
    virtual ~IKeyMapper() = default;
    // The key this mapper gives `key`, or null when it does not decide it; asked for every line
    // of every text, so it neither copies nor allocates.
    virtual const std::string* mappedKey(const std::string& key) const = 0;
    // The resulting key and whether this mapper decided it.
    std::pair<std::string, bool> mapKey(const std::string& key) const {
        const std::string* mapped = mappedKey(key);
        return mapped ? std::make_pair(*mapped, true) : std::make_pair(key, false);
    }
};

}  // namespace settings_impl
