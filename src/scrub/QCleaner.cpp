/*
 * Composes a product code purely as text: a prefix chosen by version range and architecture, the
 * version digits and a suffix.
 */
#include "QCleaner.h"

#include <stdexcept>

#include "base/Tstrings.h"
#include "base/VekError.h"
#include "version/Version.h"

namespace qscrub {

namespace {

const char* const kPrefixA = "E3B7C5D1-9A4F-4C2E-B8D6-5F1A7C";
const char* const kPrefixB = "B7C5D1-9A4F-4C2E-B8D6-5F1A7C";
const char* const kPrefixC = "9D4E2A6B-C3F1-4B7D-A5E8-1C";

std::string prefixFor(const QuorVersionDetails& v, int arch) {
    const std::string bits = std::to_string(arch);
    if (v < QuorVersionDetails("1.5.0")) return kPrefixA;
    if (v < QuorVersionDetails("1.6.0_10")) return bits + kPrefixB;
    // A three-digit update needs one more place, so the extra digit before the architecture is
    // dropped here and the code keeps its length.
    if (v.update() >= 100) return kPrefixC + bits;
    if (v.minor() == 7 && v.update() >= 60 && v.update() <= 79) return kPrefixC + std::string("0") + bits;
    return kPrefixC + std::string("8") + bits;
}

}  // namespace

std::string QCleaner::getProductGUID(const std::string& version, int arch, bool familyForm) {
    const QuorVersionDetails v(version);
    if (v < QuorVersionDetails("1.4.2"))
        QRT_THROW(std::runtime_error("Quor version less than 1.4.2 is not supported"));
    const bool modern = v >= QuorVersionDetails("1.6.0_10");
    // For 1.8.0_51 with arch 64 the text after kPrefixC is 86418051F0, or 86418051FF in family
    // form. An update of 5 is written as 05.
    const char* suffix = familyForm ? "FF" : (modern ? "F0" : "0");
    return "{" + prefixFor(v, arch) + std::to_string(v.major()) + std::to_string(v.minor()) +
           std::to_string(v.micro()) + tstrings::format("%02d", static_cast<int>(v.update())) + suffix + "}";
}

}  // namespace qscrub
