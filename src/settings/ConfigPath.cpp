#include "settings/ConfigPath.h"

#include <cstring>

#include "base/VekError.h"
#include "settings/Exception.h"
#include "settings/PlainText.h"
#include "settings/SettingsPlatform.h"

namespace settings_impl {
namespace {

bool isReservedName(const std::string& component) {
    static const char* const kReserved[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                            "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                            "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char* name : kReserved) {
        if (component == name) return true;
    }
    return false;
}

bool hasForbiddenByte(const std::string& component) {
    for (const char c : component) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"|?*/\\", c)) return true;
    }
    return false;
}

// The length of a UTF-8 text as the system counts it: UTF-16 code units. Every byte that starts
// a character counts one, a four-byte character two (a surrogate pair).
size_t utf16Units(const std::string& text) {
    size_t units = 0;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// A server's or share's name: neither empty nor a folder's "." or "..".
bool isName(const std::string& part) { return !part.empty() && part != "." && part != ".."; }

[[noreturn]] void fail(int32_t code) { QRT_THROW(settings::Exception(code)); }

}  // namespace

ConfigPath::ConfigPath(const std::string& text) : ConfigPath(text, false) {}

ConfigPath::ConfigPath(const std::string& text, bool canonical) : text_(text), canonical_(canonical) {
    if (!text.empty()) check(text);
    wide_ = settings_platform::toWide(text);
}

void ConfigPath::check(const std::string& text) {
    if (!passesPlainText(text)) fail(settings::kPathNotPlainText);
    if (utf16Units(text) >= kMaxLength) fail(settings::kPathTooLong);
    const std::vector<std::string> parts = components(text);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i == 0 && isDrive(parts[i])) continue;
        if (isReservedName(parts[i]) || hasForbiddenByte(parts[i])) fail(settings::kPathInvalid);
    }
}

std::vector<std::string> ConfigPath::components(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of("\\/", start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts are kept: "a//b" gives "a", "" and "b", and a trailing separator adds an
        // empty last part.
        if (part != ".") parts.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

bool ConfigPath::isDrive(const std::string& component) {
    if (component.size() != 2 || component[1] != ':') return false;
    const char letter = component[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

bool ConfigPath::isOnShare(const std::string& text) {
    if (text.size() < 2 || !isSeparator(text[0]) || !isSeparator(text[1])) return false;
    const size_t serverEnd = text.find_first_of("\\/", 2);
    if (serverEnd == std::string::npos) return false;
    const size_t shareEnd = text.find_first_of("\\/", serverEnd + 1);
    const std::string server = text.substr(2, serverEnd - 2);
    const std::string share =
        text.substr(serverEnd + 1, shareEnd == std::string::npos ? std::string::npos : shareEnd - serverEnd - 1);
    return isName(server) && isName(share);
}

ConfigPath ConfigPath::makeCanonical() const {
    if (canonical_) return *this;
    std::vector<std::string> parts = components(text_);
    // The components that no ".." may remove: the drive, or the share's "", "", server, share.
    size_t root = 1;
    if (isOnShare(text_)) {
        root = 4;
    } else if (text_.size() >= 2 && isSeparator(text_[0]) && isSeparator(text_[1])) {
        fail(settings::kPathInvalid);
    } else if (parts.empty() || !isDrive(parts.front())) {
        std::vector<std::string> base = components(settings_platform::currentDirectory());
        if (base.empty() || !isDrive(base.front())) fail(settings::kInternalError);
        parts.insert(parts.begin(), base.begin(), base.end());
    }
    for (size_t at = 0; at < parts.size();) {
        if (parts[at] != "..") {
            ++at;
            continue;
        }
        // Climbing above the root of the drive or the share is refused like climbing above the
        // first component.
        if (at <= root) fail(settings::kPathInvalid);
        const auto parent = parts.begin() + static_cast<std::ptrdiff_t>(at - 1);
        parts.erase(parent, parent + 2);
        --at;
    }
    if (parts.empty()) fail(settings::kPathInvalid);
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) joined += (i == 0 ? "" : "/") + parts[i];
    return ConfigPath(joined, true);
}

}  // namespace settings_impl
