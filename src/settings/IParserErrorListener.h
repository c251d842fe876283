#pragma once

#include <string>

#include "settings/IParserCursor.h"

namespace settings_impl {

// Receives one report per malformed line, with the line's cursor and its formatted message.
class IParserErrorListener {
public:
    virtual ~IParserErrorListener() = default;
    virtual void reportError(const IParserCursor& cursor, const std::string& message) = 0;
};

}  // namespace settings_impl
