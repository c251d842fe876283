#include "online/OnlineOptions.h"

#include <algorithm>
#include <stdexcept>

#include "base/VekError.h"
#include "xml/XmlReader.h"

namespace {

const size_t kMaxValue = 255;

// The element's text, whole. A longer value is not cut to fit: cut, an address would name
// another address, so the document is refused.
bool elementText(const xml::XmlNode* parent, const char* name, std::string& out) {
    const xml::XmlNode* element = xml::findChildElement(parent->firstChild.get(), name);
    if (!element) return false;
    std::string text;
    for (const xml::XmlNode* child = element->firstChild.get(); child; child = child->next.get())
        if (child->isText) text += child->name;
    if (text.size() > kMaxValue)
        QRT_THROW(std::runtime_error("The options document's <" + std::string(name) + "> is longer than " +
                                     std::to_string(kMaxValue) + " bytes (" + std::to_string(text.size()) + ")"));
    out = text;
    return true;
}

// The start of a text for the log: up to 40 bytes, cut at a character's start, control
// characters shown as "?".
std::string excerpt(const std::string& text) {
    size_t end = std::min<size_t>(text.size(), 40);
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string shown = text.substr(0, end);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    return shown + (end < text.size() ? "..." : "");
}

// Why the parsed text is no whole options document, or "" when it is one.
std::string refusalOf(const xml::XmlNode* root) {
    if (!root) return "holds no element";
    if (root->isText) return "is not XML: it starts with '" + excerpt(root->name) + "'";
    if (root->name != "quor-update") return "has the root element <" + root->name + ">, not <quor-update>";
    // An answer without a length ends wherever the connection closed; the root's end tag is the
    // document's last word, so only a closed root tells that the document came whole.
    if (!root->closed) return "ends before its root element is closed";
    return "";
}

}  // namespace

int readOnlineOptions(const std::string& document, const std::string& languageCode, OnlineOptions& options) {
    const std::unique_ptr<xml::XmlNode> root = xml::XmlReader::parse(document.c_str());
    const std::string refusal = refusalOf(root.get());
    if (!refusal.empty()) QRT_THROW(std::runtime_error("The options document " + refusal));
    OnlineOptions read = options;
    int result = 0;
    for (const xml::XmlNode* info = root->firstChild.get(); info; info = info->next.get()) {
        if (info->isText || info->name != "information") continue;
        const std::string* version = xml::attributeValue(info->attributes.get(), "version");
        const std::string* language = xml::attributeValue(info->attributes.get(), "xml:lang");
        if (!version || *version != "1.0" || !language || (*language != languageCode && *language != "en")) continue;
        result = 0;
        elementText(info, "offline-options", read.offlineOptions);
        std::string postStatus;
        if (elementText(info, "post-status", postStatus) && postStatus != "0") {
            read.postStatus = postStatus;
            result = 1;
        }
        elementText(info, "cntry-lookup", read.countryLookup);
        elementText(info, "msi-url", read.bannerBase);
        if (*language == languageCode) break;
    }
    options = read;
    return result;
}
