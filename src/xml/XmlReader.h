#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "XmlNode.h"

namespace xml {

// A small non-validating reader for the documents the installer fetches from the network. It
// skips declarations, comments, document types and processing instructions, replaces the five
// predefined entities in text, and never reports errors: what it cannot read ends the tree. End
// tags are not compared with start tags to build the tree; only an element's own end tag marks it
// closed (XmlNode::closed), so a caller can tell a text that was cut short. Each call has its own
// state.
class XmlReader {
public:
    // Nesting deeper than this ends the tree, so that hostile input cannot exhaust the stack.
    static constexpr int kMaxDepth = 200;

    // The first top-level node (normally the root element), or null. `text` ends at its first
    // zero byte; a null text gives null. A UTF-8 byte-order mark at the very start is skipped.
    static std::unique_ptr<XmlNode> parse(const char* text);

private:
    enum TokenKind { AttributeName, StartElement, EndElement, TagClose, EmptyTagClose, Text, AttributeValue, EndOfInput };

    explicit XmlReader(const char* text) : cursor(text) {}

    bool atEnd() const { return *cursor == '\0'; }
    bool startsWith(const char* prefix) const;
    void skipPast(const char* terminator);
    void skipBlanks();
    void skipMarkup();
    void nextToken();
    std::string readName();
    std::string readText();
    void readAttributes(XmlNode& element);
    std::unique_ptr<XmlNode> parseList(int depth);
    void stop();

    const char* cursor;
    TokenKind token = EndOfInput;
    std::string tokenText;
};

}  // namespace xml
