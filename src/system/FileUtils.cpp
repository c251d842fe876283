/*
 * Splits and joins path strings without touching the file system.
 */
#include "FileUtils.h"

namespace {

const char* const kSeparators = "\\/";

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string FileUtils::basename(const std::string& path) {
    const size_t last = path.find_last_of(kSeparators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string FileUtils::dirname(const std::string& path) {
    // C:\a\b.txt gives C:\a, and C:\a gives C: without its separator.
    const size_t last = path.find_last_of(kSeparators);
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string FileUtils::stripTrailingSeparators(const std::string& path) {
    // A path made up of separators alone becomes empty.
    const size_t last = path.find_last_not_of(kSeparators);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FileUtils::join(const std::string& a, const std::string& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    const size_t skip = isSeparator(b[0]) ? 1 : 0;
    return stripTrailingSeparators(a) + "\\" + b.substr(skip);
}
