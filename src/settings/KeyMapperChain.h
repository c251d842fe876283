#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/IKeyMapper.h"

namespace settings_impl {

// An ordered list of owned mappers. The mappers are asked from the last to the first and the
// first that maps the key decides, so of two rules for one key the one added last wins.
class KeyMapperChain {
public:
    void add(std::unique_ptr<IKeyMapper> mapper) { mappers_.push_back(std::move(mapper)); }
    // The mapped key, or `key` unchanged when no mapper maps it.
    std::string mapKey(const std::string& key) const;
    size_t size() const { return mappers_.size(); }

private:
    std::vector<std::unique_ptr<IKeyMapper>> mappers_;
};

}  // namespace settings_impl
