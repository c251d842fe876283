#pragma once

#include <memory>

#include "settings/ConfigValue.h"

namespace settings_impl {

class IConfigValueValidator {
public:
    virtual ~IConfigValueValidator() = default;
    // The value made from `text` (null: a key without value), or an exception. A validator may
    // accept a missing text and yield no value (null).
    virtual std::unique_ptr<ConfigValue> validate(const char* text) const = 0;
};

}  // namespace settings_impl
