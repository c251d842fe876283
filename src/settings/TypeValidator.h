#pragma once

#include <cstdint>

#include "settings/IConfigValueValidator.h"

namespace settings_impl {

// Accepts a text that converts to its type (conversion failures raise ExceptionCode<302>). A
// missing text is accepted, as no value, only for booleans.
class TypeValidator : public IConfigValueValidator {
public:
    explicit TypeValidator(int32_t type) : type_(type) {}
    std::unique_ptr<ConfigValue> validate(const char* text) const override;

private:
    int32_t type_;
};

}  // namespace settings_impl
