#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "settings/IConfigValueValidator.h"

namespace settings_impl {

class ConfigValue;

// Turns the text of a key into its value: through the key's validator, or as plain text for
// an unknown key when unknown keys are accepted.
class ConfigValidator {
public:
    // Validation failures; they are not settings::Exception and carry no message.
    class Error : public std::runtime_error {
    public:
        Error() : std::runtime_error("") {}
    };
    class InavlidKeyError : public Error {};
    class InavlidValueError : public Error {};

    explicit ConfigValidator(bool acceptUnknownKeys = false) : acceptUnknownKeys_(acceptUnknownKeys) {}

    // Replaces any earlier validator of the key.
    void setValidator(const std::string& key, std::unique_ptr<IConfigValueValidator> validator);
    // InavlidKeyError for an unknown key unless unknown keys are accepted (they become text).
    std::unique_ptr<ConfigValue> makeValue(const std::string& key, const char* text) const;

    bool acceptUnknownKeys() const { return acceptUnknownKeys_; }
    size_t size() const { return validators_.size(); }

private:
    std::map<std::string, std::unique_ptr<IConfigValueValidator>> validators_;
    bool acceptUnknownKeys_;
};

}  // namespace settings_impl
