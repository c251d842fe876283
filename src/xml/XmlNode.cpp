/*
 * Frees XML trees and looks names up in their linked lists. The lookups compare exactly, and the
 * pointers they return still belong to the tree, so they last only as long as it does.
 */
#include "XmlNode.h"

#include <vector>

namespace xml {

XmlAttribute::~XmlAttribute() {
    std::unique_ptr<XmlAttribute> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

XmlNode::~XmlNode() {
    std::vector<std::unique_ptr<XmlNode>> pending;
    if (next) pending.push_back(std::move(next));
    if (firstChild) pending.push_back(std::move(firstChild));
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        // With both links moved out, `node` dies at the end of this turn with nothing left to
        // queue, so its own destructor does no further work.
        if (node->next) pending.push_back(std::move(node->next));
        if (node->firstChild) pending.push_back(std::move(node->firstChild));
    }
}

const XmlNode* findChildElement(const XmlNode* first, const std::string& name) {
    for (const XmlNode* node = first; node != nullptr; node = node->next.get()) {
        if (!node->isText && node->name == name) return node;
    }
    return nullptr;
}

const std::string* attributeValue(const XmlAttribute* list, const std::string& name) {
    for (const XmlAttribute* attribute = list; attribute != nullptr; attribute = attribute->next.get()) {
        if (attribute->name == name) return &attribute->value;
    }
    return nullptr;
}

}  // namespace xml
