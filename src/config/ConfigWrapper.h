#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/SettingsApi.h"

// One settings context as the installer holds it: loads go through the shared validator and
// key mappers, with this wrapper's stop-on-error and keys-without-value modes. The operations
// return the library's result codes; the `...OrThrow` forms raise settings::Exception instead.
class ConfigWrapper {
public:
    ConfigWrapper(const settings_api& api, const settings_impl::ConfigValidator* validator,
                  const settings_impl::KeyMapperChain* mappers);
    ~ConfigWrapper();
    ConfigWrapper(const ConfigWrapper&) = delete;
    ConfigWrapper& operator=(const ConfigWrapper&) = delete;

    bool stopOnError = true;
    bool allowKeysWithoutValue = false;

    int32_t loadFile(const std::string& path);
    int32_t loadText(const std::string& text);
    int32_t saveFile(const std::string& path);
    // Merges `other`'s configuration over this one; its entries win.
    int32_t mergeFrom(const ConfigWrapper& other);
    // Whether a load into this wrapper reads a text as one into `other` does: the same modes,
    // validator and key mappers.
    bool readsAs(const ConfigWrapper& other) const;
    // removeKey and the reads give 303 (key not present) for a key that is not there; readString
    // and readInt 301 for a key without a value, which readBool reads as true.
    int32_t removeKey(const std::string& key);
    int32_t readString(const std::string& key, std::string& value) const;
    int32_t readBool(const std::string& key, bool& value) const;
    int32_t readInt(const std::string& key, int32_t& value) const;
    // Zero-based indexes of the malformed lines of the last load.
    std::vector<unsigned> errorLines() const;

    // Whether the key is there, with or without a value.
    bool contains(const std::string& key) const;
    // Present: its text, or else its boolean, can be read.
    bool has(const std::string& key) const;

    std::string getConfigPathOrThrow() const;
    bool isEmptyOrThrow() const;
    bool equalsOrThrow(const ConfigWrapper& other) const;

private:
    enum class Presence { kAbsent, kWithValue, kWithoutValue };
    Presence presence(const std::string& key) const;
    // 0 for a key with a value; else what a read of its value answers (303 when absent, 301
    // without a value).
    int32_t valueFault(const std::string& key) const;

    settings_api api_;
    settings_impl::Context* context_;
    const settings_impl::ConfigValidator* validator_;
    const settings_impl::KeyMapperChain* mappers_;
};
