#pragma once

#include <string>

#include "settings/IKeyMapper.h"

namespace settings_impl {

// Maps one source key to a target key: byte for byte, or, when not case-sensitive, also after
// single-byte lower-casing of both.
class SimpleKeyMapper : public IKeyMapper {
public:
    SimpleKeyMapper(std::string source, std::string target, bool caseSensitive)
        : source_(std::move(source)), target_(std::move(target)), caseSensitive_(caseSensitive) {}

    const std::string* mappedKey(const std::string& key) const override;

private:
    std::string source_;
    std::string target_;
    bool caseSensitive_;
};

}  // namespace settings_impl
