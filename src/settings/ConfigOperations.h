#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/Config.h"

namespace settings_impl {

// A deep copy of every key of `a`, then of `b`; a key in both takes `b`'s value.
std::unique_ptr<Config> mergeConfigs(const Config& a, const Config& b);

// A copy of `config` without the listed keys; ExceptionCode<303> when one is not present.
std::unique_ptr<Config> removeKeys(const Config& config, const std::vector<std::string>& keys);

// Same keys, and per key: both without value, or values of the same type with equal payloads
// (texts for 100 and 101). A type outside 100..104 raises std::runtime_error("unexpected").
bool configsEqual(const Config& a, const Config& b);

}  // namespace settings_impl
