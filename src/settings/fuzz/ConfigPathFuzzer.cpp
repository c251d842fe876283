// Feeds arbitrary bytes to ConfigPath and its canonical form, and checks what a canonical
// path promises: it starts with a drive or names a share, has no "." or ".." left, stays within
// the length limit (in UTF-16 units, as the system counts it) and is its own canonical form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Logger.h"
#include "settings/ConfigPath.h"
#include "settings/DirnameValidator.h"
#include "settings/Exception.h"

namespace {

using settings_impl::ConfigPath;

void check(bool condition) {
    if (!condition) std::abort();
}

bool isExpectedCode(int32_t code) { return code == 200 || code == 310 || code == 311 || code == 312; }

// The wide text's length: a character beyond U+FFFF takes two units.
size_t utf16Units(const std::wstring& wide) {
    size_t units = 0;
    for (const wchar_t c : wide) units += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

void checkCanonical(const ConfigPath& path, const std::string& given) {
    check(path.canonical());
    check(utf16Units(path.wideText()) < ConfigPath::kMaxLength);
    const auto parts = ConfigPath::components(path.text());
    const bool onShare = given.size() >= 2 && (given[0] == '\\' || given[0] == '/') && (given[1] == '\\' || given[1] == '/');
    if (onShare) {
        // The share's root stays: two separators, then the server and the share as given.
        check(ConfigPath::isOnShare(given) && ConfigPath::isOnShare(path.text()));
        check(path.text().compare(0, 2, "//") == 0 && parts.size() >= 4 && parts[0].empty() && parts[1].empty());
    } else {
        check(!parts.empty() && ConfigPath::isDrive(parts.front()));
    }
    for (const std::string& part : parts) check(part != "." && part != "..");
    check(ConfigPath(path.text()).makeCanonical().text() == path.text());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Logger::instance() = Logger(std::string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const ConfigPath path(text);
        check(path.text() == text);
        checkCanonical(path.makeCanonical(), text);
    } catch (const settings::Exception& e) {
        check(isExpectedCode(e.code()));
    }
    for (const settings_impl::PathRule rule : {settings_impl::PathRule::kFromDrive, settings_impl::PathRule::kFromDriveOrShare}) {
        try {
            settings_impl::DirnameValidator(rule).validate(text.c_str());
        } catch (const settings::Exception& e) {
            check(isExpectedCode(e.code()));
        } catch (const std::runtime_error&) {
            // InavlidValueError: not a path the rule takes
        }
    }
    return 0;
}
