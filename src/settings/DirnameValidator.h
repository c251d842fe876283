#pragma once

#include "settings/IConfigValueValidator.h"

namespace settings_impl {

// Accepts a folder or file path as path text (type 101). Unless any text is accepted, the text
// must be a valid ConfigPath (its checks raise 310, 311 or 312) that starts with a drive.
class DirnameValidator : public IConfigValueValidator {
public:
    explicit DirnameValidator(bool acceptAny) : acceptAny_(acceptAny) {}
    std::unique_ptr<ConfigValue> validate(const char* text) const override;

private:
    bool acceptAny_;
};

}  // namespace settings_impl
