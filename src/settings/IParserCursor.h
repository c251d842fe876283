#pragma once

namespace settings_impl {

// Where a parsed line sits: its zero-based index in the text and the zero-based byte offset
// of its first non-blank character.
class IParserCursor {
public:
    virtual ~IParserCursor() = default;

    unsigned line = 0;
    unsigned character = 0;
};

}  // namespace settings_impl
