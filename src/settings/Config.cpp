/*
 * Looks up settings by key and returns them as the requested type. Every getter for a single key
 * goes through entry(), which rejects null and absent keys; all but hasValue() do so by way of
 * value(), which also rejects a key without value. The numeric and boolean getters take a payload
 * of their own type or convert text.
 */
#include "settings/Config.h"

#include <stdexcept>

#include "base/VekError.h"
#include "settings/ExceptionCode.h"
#include "settings/ValueConversions.h"

namespace settings_impl {

const Config::Entries::value_type& Config::entry(const char* key) const {
    // Checked first because the lookup builds a std::string from the pointer, which must not be
    // null.
    if (!key) QRT_THROW(std::invalid_argument("null key"));
    const auto found = entries_.find(key);
    if (found == entries_.end()) QRT_THROW(MissingKeyError());
    return *found;
}

const ConfigValue& Config::value(const char* key) const {
    const auto& found = entry(key);
    if (!found.second) QRT_THROW(NoValueError());
    return *found.second;
}

int32_t Config::getType(const char* key) const { return value(key).type(); }

// An absent key raises an error here too; false means the key exists without a value.
bool Config::hasValue(const char* key) const { return entry(key).second != nullptr; }

const char* Config::getCString(const char* key) const { return value(key).text().c_str(); }

int32_t Config::getInt(const char* key) const {
    const ConfigValue& found = value(key);
    if (found.type() == kIntValue) return found.intValue();
    if (found.type() == kTextValue) return textToInt(found.text());
    QRT_THROW(NoValueError());
}

double Config::getDouble(const char* key) const {
    const ConfigValue& found = value(key);
    if (found.type() == kDoubleValue) return found.doubleValue();
    if (found.type() == kTextValue) return textToDouble(found.text());
    QRT_THROW(NoValueError());
}

bool Config::getBool(const char* key) const {
    const ConfigValue& found = value(key);
    if (found.type() == kBoolValue) return found.boolValue();
    if (found.type() == kTextValue) return textToBool(found.text());
    QRT_THROW(NoValueError());
}

std::string Config::getString(const char* key) const { return value(key).text(); }

std::vector<const char*> Config::getKeys() const {
    std::vector<const char*> keys;
    keys.reserve(entries_.size());
    // The pointers refer to the keys inside the map, so they are valid only while this Config
    // lives; taking each item by copy would leave them dangling.
    for (const auto& item : entries_) keys.push_back(item.first.c_str());
    return keys;
}

}  // namespace settings_impl
