#include "online/OnlineOptions.h"

#include "xml/XmlReader.h"

namespace {

const size_t kMaxValue = 255;

// The element's text, cut to at most kMaxValue bytes without splitting a character.
bool elementText(const xml::XmlNode* parent, const char* name, std::string& out) {
    const xml::XmlNode* element = xml::findChildElement(parent->firstChild.get(), name);
    if (!element) return false;
    std::string text;
    for (const xml::XmlNode* child = element->firstChild.get(); child; child = child->next.get())
        if (child->isText) text += child->name;
    if (text.size() > kMaxValue) {
        size_t end = kMaxValue;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    out = text;
    return true;
}

}  // namespace

int readOnlineOptions(const std::string& document, const std::string& languageCode, OnlineOptions& options) {
    const std::unique_ptr<xml::XmlNode> root = xml::XmlReader::parse(document.c_str());
    if (!root || root->isText || root->name != "quor-update") return 0;
    int result = 0;
    for (const xml::XmlNode* info = root->firstChild.get(); info; info = info->next.get()) {
        if (info->isText || info->name != "information") continue;
        const std::string* version = xml::attributeValue(info->attributes.get(), "version");
        const std::string* language = xml::attributeValue(info->attributes.get(), "xml:lang");
        if (!version || *version != "1.0" || !language || (*language != languageCode && *language != "en")) continue;
        result = 0;
        elementText(info, "offline-options", options.offlineOptions);
        std::string postStatus;
        if (elementText(info, "post-status", postStatus) && postStatus != "0") {
            options.postStatus = postStatus;
            result = 1;
        }
        elementText(info, "cntry-lookup", options.countryLookup);
        elementText(info, "msi-url", options.bannerBase);
        if (*language == languageCode) break;
    }
    return result;
}
