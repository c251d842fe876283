#include "settings/ConfigValidatorBuilder.h"

#include "settings/ConfigValue.h"
#include "settings/DirnameValidator.h"
#include "settings/FixedValueValidator.h"
#include "settings/TypeValidator.h"

namespace settings_impl {

void ConfigValidatorBuilder::addType(const std::string& key, int32_t type) {
    types_[key] = type;
    fixedValues_.erase(key);
}

void ConfigValidatorBuilder::addPath(const std::string& key, PathRule rule) {
    paths_[key] = rule;
    types_.erase(key);
    fixedValues_.erase(key);
}

void ConfigValidatorBuilder::addFixedValue(const std::string& key, const FixedValue& value) {
    std::vector<FixedValue>& list = fixedValues_[key];
    bool replaced = false;
    for (FixedValue& entry : list) {
        // Texts are compared exactly, so "on" and "ON" are separate entries. A replaced entry
        // keeps its place, which matters because FixedValueValidator searches from the end.
        if (entry.text != value.text) continue;
        entry.value = value.value;
        entry.flags = value.flags;
        replaced = true;
    }
    if (!replaced) list.push_back(value);
    types_.erase(key);
    paths_.erase(key);
}

std::unique_ptr<ConfigValidator> ConfigValidatorBuilder::build() const {
    auto validator = std::make_unique<ConfigValidator>(acceptUnknownKeys_);
    for (const auto& item : types_) {
        // No validator is needed here: makeValue already turns an unregistered key into a text
        // value when unknown keys are accepted.
        if (acceptUnknownKeys_ && item.second == kTextValue) continue;
        validator->setValidator(item.first, std::make_unique<TypeValidator>(item.second));
    }
    for (const auto& item : paths_) validator->setValidator(item.first, std::make_unique<DirnameValidator>(item.second));
    for (const auto& item : fixedValues_)
        validator->setValidator(item.first, std::make_unique<FixedValueValidator>(item.second));
    return validator;
}

}  // namespace settings_impl
