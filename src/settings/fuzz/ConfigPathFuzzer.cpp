// Feeds arbitrary bytes to ConfigPath and its canonical form, and checks what a canonical
// path promises: it starts with a drive, has no "." or ".." left, stays within the length
// limit and is its own canonical form.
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

void checkCanonical(const ConfigPath& path) {
    check(path.canonical());
    check(path.text().size() < ConfigPath::kMaxLength);
    const auto parts = ConfigPath::components(path.text());
    check(!parts.empty() && ConfigPath::isDrive(parts.front()));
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
        checkCanonical(path.makeCanonical());
    } catch (const settings::Exception& e) {
        check(isExpectedCode(e.code()));
    }
    try {
        settings_impl::DirnameValidator(settings_impl::PathRule::kFromDrive).validate(text.c_str());
    } catch (const settings::Exception& e) {
        check(isExpectedCode(e.code()));
    } catch (const std::runtime_error&) {
        // InavlidValueError: not a path from a drive
    }
    return 0;
}
