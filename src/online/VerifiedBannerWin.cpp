#include "online/VerifiedBanner.h"

#include "online/CheckSum.h"
#include "system/FileUtils.h"

namespace {

// A banner is a small picture; anything larger is not one.
const size_t kMaxBannerSize = 1048576;

std::vector<char>& keptBytes() {
    static std::vector<char> bytes;
    return bytes;
}

}  // namespace

bool VerifiedBanner::checkAndKeep(const std::string& path, const std::string& expectedDigest) {
    std::vector<char> contents;
    if (verifyCheckSumAndRead(path, expectedDigest, contents, kMaxBannerSize)) {
        keptBytes().swap(contents);
        return true;
    }
    keptBytes().clear();
    if (FileUtils::exists(path)) FileUtils::tryDeleteFile(path);
    return false;
}

const std::vector<char>& VerifiedBanner::bytes() { return keptBytes(); }

void VerifiedBanner::clear() { keptBytes().clear(); }
