#include "XmlReader.h"

#include <cstring>

#include "base/StrictUtf8.h"

namespace xml {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return isLetter(c) || c == '_' || c == ':'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

struct Entity {
    const char* text;
    char character;
};
const Entity kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};

// Servers send UTF-8 documents with or without the mark; read as text, it would come before the
// root element and end the top-level list there.
const char* pastByteOrderMark(const char* text) {
    size_t start = 0;  // the mark's length at most, never the whole document
    while (start < 3 && text[start] != '\0') ++start;
    return text + strict_utf8::byteOrderMarkLength(text, start);
}

}  // namespace

bool XmlReader::startsWith(const char* prefix) const { return std::strncmp(cursor, prefix, std::strlen(prefix)) == 0; }

// Moves past the next `terminator`, or to the end of the text when there is none.
void XmlReader::skipPast(const char* terminator) {
    const char* found = std::strstr(cursor, terminator);
    cursor = found == nullptr ? cursor + std::strlen(cursor) : found + std::strlen(terminator);
}

void XmlReader::skipBlanks() {
    while (isBlank(*cursor)) ++cursor;
}

// Blanks, comments, declarations and processing instructions, in any order and number.
void XmlReader::skipMarkup() {
    for (;;) {
        const char* before = cursor;
        skipBlanks();
        if (startsWith("<!--")) {
            cursor += 4;
            skipPast("-->");
        } else if (startsWith("<!")) {
            skipPast(">");
        } else if (startsWith("<?")) {
            cursor += 2;
            skipPast("?>");
        }
        if (cursor == before) return;
    }
}

std::string XmlReader::readName() {
    const char* start = cursor;
    if (isNameStart(*cursor)) {
        ++cursor;
        while (isNameChar(*cursor)) ++cursor;
    }
    return std::string(start, cursor);
}

// Text up to the next "<" with the predefined entities replaced; other "&" sequences stay.
std::string XmlReader::readText() {
    std::string text;
    while (!atEnd() && *cursor != '<') {
        bool replaced = false;
        if (*cursor == '&') {
            for (const Entity& entity : kEntities) {
                if (startsWith(entity.text)) {
                    text += entity.character;
                    cursor += std::strlen(entity.text);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) text += *cursor++;
    }
    return text;
}

void XmlReader::nextToken() {
    skipMarkup();
    tokenText.clear();
    if (atEnd()) {
        token = EndOfInput;
    } else if (*cursor == '<') {
        ++cursor;
        token = StartElement;
        if (*cursor == '/') {
            ++cursor;
            token = EndElement;
        }
        tokenText = readName();
    } else if (*cursor == '>') {
        ++cursor;
        token = TagClose;
    } else if (startsWith("/>")) {
        cursor += 2;
        token = EmptyTagClose;
    } else {
        token = Text;
        tokenText = readText();
    }
}

// name=value pairs up to ">", "/>" or the end; the cursor stops in front of the closing mark.
void XmlReader::readAttributes(XmlNode& element) {
    for (;;) {
        skipBlanks();
        if (atEnd() || *cursor == '>' || startsWith("/>")) return;
        const char* start = cursor;
        while (!atEnd() && !isBlank(*cursor) && *cursor != '=' && *cursor != '>' && !startsWith("/>")) ++cursor;
        std::string name(start, cursor);
        skipBlanks();
        if (*cursor != '=') {
            // A name without a value is dropped. Step over a lone character that is neither,
            // so that the loop always moves on.
            if (name.empty() && !atEnd() && *cursor != '>' && !startsWith("/>")) ++cursor;
            continue;
        }
        ++cursor;
        std::string value;
        if (*cursor == '"') {
            const char* valueStart = ++cursor;
            while (!atEnd() && *cursor != '"') ++cursor;
            value.assign(valueStart, cursor);  // an unclosed value runs to the end of the text
            if (!atEnd()) ++cursor;
        } else {
            const char* valueStart = cursor;
            while (!atEnd() && !isBlank(*cursor) && *cursor != '>' && !startsWith("/>")) ++cursor;
            value.assign(valueStart, cursor);
        }
        std::unique_ptr<XmlAttribute> attribute(new XmlAttribute{std::move(name), std::move(value), nullptr});
        attribute->next = std::move(element.attributes);
        element.attributes = std::move(attribute);
    }
}

void XmlReader::stop() {
    cursor += std::strlen(cursor);
    token = EndOfInput;
}

// A sibling list. Siblings are read in a loop; only content nests, up to kMaxDepth levels.
std::unique_ptr<XmlNode> XmlReader::parseList(int depth) {
    std::unique_ptr<XmlNode> first;
    XmlNode* last = nullptr;
    auto append = [&](std::unique_ptr<XmlNode> node) {
        XmlNode* raw = node.get();
        if (last == nullptr) first = std::move(node);
        else last->next = std::move(node);
        last = raw;
    };
    for (;;) {
        if (token == Text) {
            std::unique_ptr<XmlNode> node(new XmlNode);
            node->isText = true;
            node->name = tokenText;
            append(std::move(node));
            nextToken();
            return first;  // a list ends after a text node
        }
        if (token != StartElement) return first;

        std::unique_ptr<XmlNode> element(new XmlNode);
        element->name = tokenText;
        readAttributes(*element);
        nextToken();
        if (token == EmptyTagClose) {
            element->closed = true;
            nextToken();
        } else if (token == TagClose) {
            nextToken();
            if (depth >= kMaxDepth) {
                stop();
            } else {
                element->firstChild = parseList(depth + 1);
            }
            if (token == EndElement) {
                const bool ownEndTag = tokenText == element->name;
                while (token != TagClose && token != EndOfInput) nextToken();
                element->closed = ownEndTag && token == TagClose;
                nextToken();
            }
        }
        append(std::move(element));
        if (token == EndOfInput) return first;
    }
}

std::unique_ptr<XmlNode> XmlReader::parse(const char* text) {
    if (text == nullptr) return nullptr;
    XmlReader reader(pastByteOrderMark(text));
    reader.nextToken();
    return reader.parseList(0);
}

}  // namespace xml
