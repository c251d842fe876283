#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/ConfigValidator.h"
#include "settings/DirnameValidator.h"
#include "settings/FixedValue.h"

namespace settings_impl {

// Collects per-key registrations before a ConfigValidator is built. A key has at most one kind
// of registration: a type, a path, or a list of fixed values; a new kind removes the others.
class ConfigValidatorBuilder {
public:
    void addType(const std::string& key, int32_t type);
    void addPath(const std::string& key, PathRule rule);
    // Appends the entry, or replaces value and flags of an entry with the same text (exactly).
    void addFixedValue(const std::string& key, const FixedValue& value);
    void setAcceptUnknownKeys(bool accept) { acceptUnknownKeys_ = accept; }

    // Type validators first (text keys skipped when unknown keys are accepted), then path
    // validators, then fixed-value validators.
    std::unique_ptr<ConfigValidator> build() const;

private:
    std::map<std::string, int32_t> types_;
    std::map<std::string, PathRule> paths_;
    std::map<std::string, std::vector<FixedValue>> fixedValues_;
    bool acceptUnknownKeys_ = false;
};

}  // namespace settings_impl
