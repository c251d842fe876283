#pragma once

#include <string>
#include <utility>

namespace settings_impl {

class IKeyMapper {
public:
    virtual ~IKeyMapper() = default;
    // The resulting key and whether this mapper decided it.
    virtual std::pair<std::string, bool> mapKey(const std::string& key) const = 0;
};

}  // namespace settings_impl
