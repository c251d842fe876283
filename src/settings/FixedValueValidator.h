#pragma once

#include <vector>

#include "settings/FixedValue.h"
#include "settings/IConfigValueValidator.h"

namespace settings_impl {

// Accepts only the texts of its list, as integers (type 102). The list is searched from its
// last entry to its first.
class FixedValueValidator : public IConfigValueValidator {
public:
    explicit FixedValueValidator(std::vector<FixedValue> values) : values_(std::move(values)) {}
    std::unique_ptr<ConfigValue> validate(const char* text) const override;

private:
    std::vector<FixedValue> values_;
};

}  // namespace settings_impl
