#include "wizard/DialogFontRules.h"

#include <cstdint>

#include "base/Tstrings.h"

namespace dialogfont {
namespace {

const int kFirstVistaIndex = 2;

bool is(const std::string& country, const char* name) { return tstrings::toLower(country) == tstrings::toLower(name); }

}  // namespace

std::string faceName(const std::string& englishCountry, int osIndex) {
    if (is(englishCountry, "Japan")) return "MS UI Gothic";
    // Before Vista the newer face is missing; East Asian systems keep their own default.
    if (osIndex < kFirstVistaIndex) return "Kiv Sans";
    if (is(englishCountry, "Korea") || is(englishCountry, "China") || is(englishCountry, "Taiwan")) return "Kiv Sans";
    return "Segoe UI";
}

int height(int points, int dpi) {
    // MulDiv: the product in 64 bits, rounded half away from zero.
    const int64_t product = static_cast<int64_t>(points) * dpi;
    const int64_t rounded = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
    return -static_cast<int>(rounded);
}

}  // namespace dialogfont
