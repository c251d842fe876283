/*
 * Builds the report as one XML text that is kept within kMaxLength, closing tag included. The
 * adding methods work out the room left, shorten the value so that it fits once escaped, and hand
 * it to append, which drops an element that is too long or comes after finish. pingValues goes the
 * other way and turns a finished document into a line for the log.
 */
#include "metrics/ReportDocument.h"

#include <cctype>
#include <vector>

namespace {

const char* const kPrefix = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <request> ";
const char* const kSuffix = "</request>";
const char* const kStatusItem = "uninstaller~";

std::string element(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

// Null means that the character stands for itself. cut and escape both use this table, so the
// length measured is the length written. Quotes need no entity because values are used only as
// element text.
const char* entityOf(char c) {
    switch (c) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        default: return nullptr;
    }
}

// Tag names and values come out alike: an element a with the value b gives a, b and /a. Empty
// pieces are dropped, so an empty element gives only its two tags.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> result;
    std::string current;
    for (char c : text) {
        if (c == '<' || c == '>' || c == ' ') {
            if (!current.empty()) result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) result.push_back(current);
    return result;
}

bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}

}  // namespace

ReportDocument::ReportDocument() : text_(kPrefix) {}

std::string ReportDocument::escape(const std::string& value) {
    std::string result;
    for (char c : value) {
        const char* entity = entityOf(c);
        if (entity) result += entity;
        else result += c;
    }
    return result;
}

std::string ReportDocument::escapeWithin(const std::string& value, size_t limit) {
    // Cut first and escaped after, so that no entity is split.
    return escape(cut(value, limit));
}

std::string ReportDocument::cut(const std::string& value, size_t limit) {
    // written counts escaped bytes, end the source bytes up to the last whole character that fits.
    // For "a&b" and limit 6 the sums are 1, 6 and 7, so "a&" is kept, which escapes to exactly 6
    // bytes.
    size_t written = 0, end = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char* entity = entityOf(value[i]);
        written += entity ? std::char_traits<char>::length(entity) : 1;
        if (written > limit) break;
        // A cut falls only before the first byte of a character.
        if (i + 1 == value.size() || (static_cast<unsigned char>(value[i + 1]) & 0xC0) != 0x80) end = i + 1;
    }
    return value.substr(0, end);
}

size_t ReportDocument::roomForValue(const std::string& name) const {
    // Everything but the value: the text so far, both tags of the element and the closing tag of
    // the document.
    const size_t fixed = text_.size() + element(name, "").size() + std::string(kSuffix).size();
    return fixed >= kMaxLength ? 0 : kMaxLength - fixed;
}

void ReportDocument::append(const std::string& name, const std::string& escaped) {
    const size_t length = text_.size() + element(name, escaped).size() + std::string(kSuffix).size();
    if (finished_ || length > kMaxLength) return;
    text_ += element(name, escaped);
}

void ReportDocument::add(const std::string& name, const std::string& value) {
    append(name, escapeWithin(value, roomForValue(name)));
}

void ReportDocument::addText(const std::string& name, const std::string& value) {
    const size_t room = roomForValue(name);
    append(name, escapeWithin(value, room < kMaxTextValue ? room : kMaxTextValue));
}

std::string ReportDocument::addRemovalSummary(const std::string& name, const std::string& summary) {
    const size_t room = roomForValue(name);
    std::string escaped = escape(summary);
    if (escaped.size() > room) {
        // Keep the closing status item and as many whole version lines before it as fit.
        const size_t statusAt = summary.rfind(kStatusItem);
        const std::string status = statusAt == std::string::npos ? std::string() : escape(summary.substr(statusAt));
        const std::string lines = summary.substr(0, statusAt == std::string::npos ? summary.size() : statusAt);
        std::string kept;
        // Split before escaping, because entities contain a semicolon too. With room 20 and the
        // summary v1~0;v2~0;uninstaller~0 the first line needs 5 + 13 = 18 and is kept; the second
        // would need 23 and ends the loop.
        for (size_t start = 0, end; (end = lines.find(';', start)) != std::string::npos; start = end + 1) {
            const std::string line = escape(lines.substr(start, end + 1 - start));
            if (kept.size() + line.size() + status.size() > room) break;
            kept += line;
        }
        escaped = kept + status;
        // Without a status item, or when it alone is too long, the element is left out.
        if (status.empty() || escaped.size() > room) return std::string();
    }
    if (escaped.empty()) return std::string();
    append(name, escaped);
    return escaped;
}

const std::string& ReportDocument::finish() {
    if (!finished_) text_ += kSuffix;
    finished_ = true;
    return text_;
}

std::string ReportDocument::pingValues(const std::string& document) {
    std::string copy = document;
    const size_t open = copy.find("<prop20>");
    if (open != std::string::npos) {
        const size_t valueAt = open + std::string("<prop20>").size();
        const size_t close = copy.find("</prop20>", valueAt);
        // Only the value goes; the empty element still shows its name in the line.
        if (close != std::string::npos) copy.erase(valueAt, close - valueAt);
    }
    std::string result;
    // Tokens up to the request tag are skipped, then names and values alternate. A closing tag met
    // while a value is expected marks an empty one: a with the value 1 and an empty b give
    // $a#1$b#.
    bool inRequest = false, expectName = true;
    for (const std::string& token : tokens(copy)) {
        if (!inRequest) {
            inRequest = equalsIgnoreCase(token, "request");
            continue;
        }
        if (token.find('/') == std::string::npos) {
            result += (expectName ? "$" : "#") + token;
            expectName = !expectName;
        } else if (!expectName) {
            result += "#";
            expectName = true;
        }
    }
    return result;
}
