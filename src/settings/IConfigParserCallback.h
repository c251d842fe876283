#pragma once

#include <cstdint>
#include <string>

#include "settings/IParserCursor.h"

namespace settings_impl {

// What the parser drives, line by line.
class IConfigParserCallback {
public:
    virtual ~IConfigParserCallback() = default;
    // `text` runs from the '#' to the end of the line; false makes the line malformed (305).
    virtual bool onComment(const IParserCursor& cursor, const std::string& text) = 0;
    // `value` is null for a key without value. 300 accepts the entry; any other status makes
    // the line malformed with that status as its code.
    virtual int32_t onEntry(const IParserCursor& cursor, const std::string& key, const std::string* value) = 0;
    virtual void onError(const IParserCursor& cursor, int32_t code) = 0;
};

}  // namespace settings_impl
