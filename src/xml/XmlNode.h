#pragma once

#include <memory>
#include <string>

namespace xml {

// One attribute of an element; lists run in reverse document order, so of two attributes with the
// same name the later one is found first.
struct XmlAttribute {
    std::string name;
    std::string value;
    std::unique_ptr<XmlAttribute> next;

    ~XmlAttribute();  // frees the rest of the list without recursion
};

// An element (name, attributes, content) or a text node (its text in `name`).
struct XmlNode {
    bool isText = false;
    // An element whose own end tag ("</name>", the same name) or "/>" the reader met: only then did
    // the text hold the whole element. The tree is built the same either way.
    bool closed = false;
    std::string name;
    std::unique_ptr<XmlNode> next;        // next sibling
    std::unique_ptr<XmlNode> firstChild;  // first node of the content
    std::unique_ptr<XmlAttribute> attributes;

    ~XmlNode();  // frees siblings and content without recursion, however long or deep
};

// The first element named exactly `name` in the sibling list that starts at `first`, or null.
const XmlNode* findChildElement(const XmlNode* first, const std::string& name);

// The value of the first attribute named `name` in the list, or null.
const std::string* attributeValue(const XmlAttribute* list, const std::string& name);

}  // namespace xml
