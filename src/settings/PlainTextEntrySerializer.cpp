/*
 * Writes configuration entries as lines of text by appending to the caller's string, which must
 * outlive the serializer. A null value pointer selects the bare key form, while an empty value
 * still gives "key=".
 */
#include "settings/PlainTextEntrySerializer.h"

#include "settings/Config.h"

namespace settings_impl {

void PlainTextEntrySerializer::writeKey(const std::string& key) {
    output_ += key;
    output_ += '\n';
}

void PlainTextEntrySerializer::writeEntry(const std::string& key, const std::string& value) {
    output_ += key;
    output_ += '=';
    output_ += value;
    output_ += '\n';
}

void PlainTextEntrySerializer::writeConfig(const Config& config) {
    for (const auto& item : config.entries()) {
        if (item.second)
            writeEntry(item.first, item.second->text());
        else
            writeKey(item.first);
    }
}

}  // namespace settings_impl
