/*
 * Interface for writing out one configuration key, alone or with its value text.
 */
#pragma once

#include <string>

namespace settings_impl {

class IConfigEntrySerializer {
public:
    virtual ~IConfigEntrySerializer() = default;
    virtual void writeKey(const std::string& key) = 0;
    virtual void writeEntry(const std::string& key, const std::string& value) = 0;
};

}  // namespace settings_impl
