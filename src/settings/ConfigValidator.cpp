/*
 * Looks up the validator registered for a key and lets it turn the text into a value, with plain
 * text as the fallback for unknown keys.
 */
#include "settings/ConfigValidator.h"

#include "base/VekError.h"
#include "settings/ConfigValue.h"

namespace settings_impl {

void ConfigValidator::setValidator(const std::string& key, std::unique_ptr<IConfigValueValidator> validator) {
    validators_[key] = std::move(validator);
}

std::unique_ptr<ConfigValue> ConfigValidator::makeValue(const std::string& key, const char* text) const {
    const auto found = validators_.find(key);
    // A null text is passed on, since the validator decides whether a missing value is allowed.
    if (found != validators_.end()) return found->second->validate(text);
    if (!acceptUnknownKeys_) QRT_THROW(InavlidKeyError());
    if (!text) QRT_THROW(InavlidValueError());
    return ConfigValue::fromText(kTextValue, text);
}

}  // namespace settings_impl
