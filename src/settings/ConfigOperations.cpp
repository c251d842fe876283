/*
 * Builds and compares whole configurations without altering those passed in. Merging and removing
 * clone the kept entries into a new map for a fresh Config, so the result shares no value object
 * with its sources. Equality walks both maps in step.
 */
#include "settings/ConfigOperations.h"

#include <stdexcept>

#include "base/VekError.h"
#include "settings/ExceptionCode.h"

namespace settings_impl {
namespace {

std::unique_ptr<ConfigValue> copyOf(const std::unique_ptr<ConfigValue>& value) {
    return value ? value->clone() : nullptr;
}

bool valuesEqual(const ConfigValue& a, const ConfigValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case kTextValue:
        case kPathTextValue: return a.text() == b.text();
        // Typed values compare by payload alone: the integer 1 given as "on" equals the integer 1
        // given as "1".
        case kIntValue: return a.intValue() == b.intValue();
        case kBoolValue: return a.boolValue() == b.boolValue();
        case kDoubleValue: return a.doubleValue() == b.doubleValue();
        default: QRT_THROW(std::runtime_error("unexpected"));
    }
}

}  // namespace

std::unique_ptr<Config> mergeConfigs(const Config& a, const Config& b) {
    Config::Entries merged;
    for (const auto& item : a.entries()) merged[item.first] = copyOf(item.second);
    // A key without value in b also wins, so it replaces a's value with null.
    for (const auto& item : b.entries()) merged[item.first] = copyOf(item.second);
    return std::make_unique<Config>(std::move(merged));
}

std::unique_ptr<Config> removeKeys(const Config& config, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        // Every key is checked before anything is copied; a key listed twice passes, since config
        // itself does not shrink.
        if (config.entries().count(key) == 0) QRT_THROW(MissingKeyError());
    }
    Config::Entries kept;
    for (const auto& item : config.entries()) {
        bool listed = false;
        for (const std::string& key : keys) listed = listed || key == item.first;
        if (!listed) kept[item.first] = copyOf(item.second);
    }
    return std::make_unique<Config>(std::move(kept));
}

bool configsEqual(const Config& a, const Config& b) {
    if (a.entries().size() != b.entries().size()) return false;
    // Pairing entries by position needs both maps to iterate in the same key order; the equal
    // sizes keep other from running past the end.
    auto other = b.entries().begin();
    for (const auto& item : a.entries()) {
        if (item.first != other->first) return false;
        const bool aHasValue = item.second != nullptr;
        const bool bHasValue = other->second != nullptr;
        if (aHasValue != bHasValue) return false;
        if (aHasValue && !valuesEqual(*item.second, *other->second)) return false;
        ++other;
    }
    return true;
}

}  // namespace settings_impl
