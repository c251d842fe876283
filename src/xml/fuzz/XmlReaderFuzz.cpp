#include <cstddef>
#include <cstdint>
#include <string>

#include "xml/XmlReader.h"

namespace {

// Walks the whole tree, so that every node and attribute the reader built is touched.
size_t visit(const xml::XmlNode* first) {
    size_t count = 0;
    for (const xml::XmlNode* node = first; node != nullptr; node = node->next.get()) {
        count += node->name.size();
        for (const xml::XmlAttribute* a = node->attributes.get(); a != nullptr; a = a->next.get()) {
            count += a->name.size() + a->value.size();
        }
        if (node->firstChild) count += visit(node->firstChild.get());
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes zero-terminated text, as a downloaded document is handed to it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<xml::XmlNode> root = xml::XmlReader::parse(text.c_str());
    if (root) {
        visit(root.get());
        xml::findChildElement(root->firstChild.get(), "version");
        xml::attributeValue(root->attributes.get(), "id");
    }
    return 0;
}
