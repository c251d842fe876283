/*
 * Checks the choice of a dialog's font face from country and Windows index, and the conversion of
 * points to a font height. Country names match whole but in any case: "JAPAN" counts, "Japanese"
 * does not.
 */
#include <gtest/gtest.h>

#include "wizard/DialogFontRules.h"

namespace {

struct FaceCase {
    const char* country;
    int osIndex;
    const char* face;
};

TEST(DialogFontRules, FaceByCountryAndWindowsVersion) {
    const FaceCase cases[] = {
        {"Japan", 1, "MS UI Gothic"},  {"Japan", 5, "MS UI Gothic"}, {"JAPAN", 4, "MS UI Gothic"},
        {"Korea", 4, "Kiv Sans"},      {"China", 4, "Kiv Sans"},     {"taiwan", 2, "Kiv Sans"},
        {"Germany", 1, "Kiv Sans"},    {"Germany", 4, "Segoe UI"},   {"United States", 2, "Segoe UI"},
        {"", 4, "Segoe UI"},           {"Japanese", 4, "Segoe UI"},
    };
    for (const FaceCase& c : cases)
        EXPECT_EQ(c.face, dialogfont::faceName(c.country, c.osIndex)) << c.country << " on index " << c.osIndex;
}

// The height is minus points times dpi over 72, rounded to nearest: 8 points at 96 dpi give 10.67,
// hence -11.
TEST(DialogFontRules, HeightByPointsAndDpi) {
    const int cases[][3] = {
        // points, dpi, height
        {10, 96, -13}, {12, 96, -16}, {8, 96, -11}, {11, 96, -15},
        {10, 120, -17}, {12, 120, -20}, {8, 144, -16}, {10, 192, -27},
    };
    for (const auto& c : cases) EXPECT_EQ(c[2], dialogfont::height(c[0], c[1])) << c[0] << " points at " << c[1];
}

}  // namespace
