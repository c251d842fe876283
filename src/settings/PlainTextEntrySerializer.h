#pragma once

#include <string>

#include "settings/IConfigEntrySerializer.h"

namespace settings_impl {

class Config;

// Appends "key=value" and bare "key" lines, each ended by a line feed, to a text. No quoting,
// header or blank line.
class PlainTextEntrySerializer : public IConfigEntrySerializer {
public:
    explicit PlainTextEntrySerializer(std::string& output) : output_(output) {}

    void writeKey(const std::string& key) override;
    void writeEntry(const std::string& key, const std::string& value) override;

    // Every entry of `config` in key order: entries with a value through writeEntry, the
    // others through writeKey.
    void writeConfig(const Config& config);

private:
    std::string& output_;
};

}  // namespace settings_impl
