/*
 * Makes typed values from text or from a payload. For the typed kinds, fromText checks the text,
 * converts it and passes both to the matching factory, so the payload and the original spelling
 * are stored together. Payload fields of the other types keep their zero or false defaults.
 */
#include "settings/ConfigValue.h"

#include <stdexcept>

#include "base/VekError.h"
#include "settings/ExceptionCode.h"
#include "settings/PlainText.h"
#include "settings/ValueConversions.h"

namespace settings_impl {

std::string ConfigValue::checkedText(const std::string& text) {
    if (!passesPlainText(text)) QRT_THROW(ConversionError());
    return text;
}

std::unique_ptr<ConfigValue> ConfigValue::fromText(int32_t type, const std::string& text) {
    const std::string checked = checkedText(text);
    switch (type) {
        case kTextValue:
        case kPathTextValue: return std::make_unique<ConfigValue>(type, checked);
        case kIntValue: return fromInt(textToInt(checked), &checked);
        case kBoolValue: return fromBool(textToBool(checked), &checked);
        case kDoubleValue: return fromDouble(textToDouble(checked), &checked);
        default: QRT_THROW(std::runtime_error("unexpected"));
    }
}

// A given text is checked for plain text but not compared with value, so fromInt(1, "on") holds 1
// and shows "on"; FixedValueValidator relies on this.
std::unique_ptr<ConfigValue> ConfigValue::fromInt(int32_t value, const std::string* text) {
    auto result = std::make_unique<ConfigValue>(kIntValue, text ? checkedText(*text) : intToText(value));
    result->int_ = value;
    return result;
}

std::unique_ptr<ConfigValue> ConfigValue::fromBool(bool value, const std::string* text) {
    auto result = std::make_unique<ConfigValue>(kBoolValue, text ? checkedText(*text) : boolToText(value));
    result->bool_ = value;
    return result;
}

std::unique_ptr<ConfigValue> ConfigValue::fromDouble(double value, const std::string* text) {
    auto result = std::make_unique<ConfigValue>(kDoubleValue, text ? checkedText(*text) : doubleToText(value));
    result->double_ = value;
    return result;
}

}  // namespace settings_impl
