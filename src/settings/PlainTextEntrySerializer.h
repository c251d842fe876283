#pragma once

#include <ostream>

#include "settings/IConfigEntrySerializer.h"

namespace settings_impl {

class Config;

// Writes "key=value" and bare "key" lines, each ended by a line feed and flushed. No quoting,
// header or blank line: write failures show in the stream's state.
class PlainTextEntrySerializer : public IConfigEntrySerializer {
public:
    explicit PlainTextEntrySerializer(std::ostream& output) : output_(output) {}

    void writeKey(const std::string& key) override;
    void writeEntry(const std::string& key, const std::string& value) override;

    // Every entry of `config` in key order: entries with a value through writeEntry, the
    // others through writeKey.
    void writeConfig(const Config& config);

private:
    std::ostream& output_;
};

}  // namespace settings_impl
