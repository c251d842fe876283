#pragma once

#include <map>
#include <memory>
#include <string>

#include "settings/ConfigValue.h"
#include "settings/IConfig.h"

namespace settings_impl {

// An immutable configuration: keys in ascending byte order, each with an owned value or with
// none (a key without value).
class Config : public IConfig {
public:
    using Entries = std::map<std::string, std::unique_ptr<ConfigValue>>;

    Config() = default;
    explicit Config(Entries entries) : entries_(std::move(entries)) {}

    int32_t getType(const char* key) const override;
    bool hasValue(const char* key) const override;
    const char* getCString(const char* key) const override;
    // Type 102 gives its payload, type 100 converts its text; any other type raises 301.
    int32_t getInt(const char* key) const override;
    // Type 104 gives its payload, type 100 converts its text; any other type raises 301.
    double getDouble(const char* key) const override;
    // Type 103 gives its payload, type 100 converts its text; any other type raises 301.
    bool getBool(const char* key) const override;
    std::string getString(const char* key) const override;
    std::vector<const char*> getKeys() const override;

    const Entries& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    // The entry of `key`; 303 when absent.
    const Entries::value_type& entry(const char* key) const;
    // The value of `key`; 303 when absent, 301 when it has none.
    const ConfigValue& value(const char* key) const;

    Entries entries_;
};

}  // namespace settings_impl
