#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace settings_impl {

// Type codes of configuration values.
enum ValueType : int32_t {
    kTextValue = 100,
    kPathTextValue = 101,
    kIntValue = 102,
    kBoolValue = 103,
    kDoubleValue = 104,
};

// One value: its type, the payload of typed values and the text it was given as. The text is
// kept for every type, so a value written back reproduces its input.
class ConfigValue {
public:
    // The text must be plain text (else ExceptionCode<302>) and convert to `type` (else
    // ExceptionCode<302>); a type outside 100..104 raises std::runtime_error("unexpected").
    static std::unique_ptr<ConfigValue> fromText(int32_t type, const std::string& text);
    // A typed value; without `text` the text is made from the payload.
    static std::unique_ptr<ConfigValue> fromInt(int32_t value, const std::string* text = nullptr);
    static std::unique_ptr<ConfigValue> fromBool(bool value, const std::string* text = nullptr);
    static std::unique_ptr<ConfigValue> fromDouble(double value, const std::string* text = nullptr);

    std::unique_ptr<ConfigValue> clone() const { return std::make_unique<ConfigValue>(*this); }

    int32_t type() const { return type_; }
    const std::string& text() const { return text_; }
    int32_t intValue() const { return int_; }
    bool boolValue() const { return bool_; }
    double doubleValue() const { return double_; }

    ConfigValue(int32_t type, std::string text) : type_(type), text_(std::move(text)) {}

private:
    static std::string checkedText(const std::string& text);

    int32_t type_;
    std::string text_;
    int32_t int_ = 0;
    bool bool_ = false;
    double double_ = 0;
};

}  // namespace settings_impl
