/*
 * Converts a text to the configured type; a null text gives a null result for booleans and throws
 * for other types.
 */
#include "settings/TypeValidator.h"

#include "base/VekError.h"
#include "settings/ConfigValidator.h"
#include "settings/ConfigValue.h"

namespace settings_impl {

std::unique_ptr<ConfigValue> TypeValidator::validate(const char* text) const {
    if (!text) {
        if (type_ == kBoolValue) return nullptr;
        QRT_THROW(ConfigValidator::InavlidValueError());
    }
    return ConfigValue::fromText(type_, text);
}

}  // namespace settings_impl
