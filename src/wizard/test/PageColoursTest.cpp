/*
 * Checks how the page's palette is chosen from the system's colours and whether its texts can be
 * read. The contrast ratio is pinned first, since the readability checks are built on it. Then
 * choose is run over several schemes, with and without the high-contrast flag, and must return
 * either the system's colours or the page's own. The last test measures text and link colours of
 * both kinds of palette against the ground they are drawn on.
 */
#include <gtest/gtest.h>

#include "wizard/PageColours.h"

namespace {

using pagecolours::Palette;
using pagecolours::Rgb;
using pagecolours::SystemColours;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kYellow{255, 255, 0};

// The usual light scheme, a high-contrast black one, a high-contrast white one, and a dark scheme
// set by hand without the high-contrast flag.
const SystemColours kStandard{kWhite, kBlack, {240, 240, 240}, kBlack, {0, 102, 204}};
const SystemColours kHighContrastBlack{kBlack, kWhite, kBlack, kWhite, kYellow};
const SystemColours kHighContrastWhite{kWhite, kBlack, kWhite, kBlack, {0, 0, 159}};
const SystemColours kDarkByHand{{32, 32, 32}, {220, 220, 220}, {45, 45, 45}, {230, 230, 230}, {120, 180, 255}};
// A light scheme whose window text is a mid grey: below the readable contrast on white.
const SystemColours kGreyText{kWhite, {150, 150, 150}, {240, 240, 240}, kBlack, {0, 102, 204}};

TEST(PageColours, ContrastRatioOfKnownPairs) {
    // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05, so the order does
    // not matter: black and white give 1.05 / 0.05 = 21, and equal colours give 1.
    const struct {
        const char* what;
        Rgb a, b;
        double ratio;
    } cases[] = {
        {"black on white", kBlack, kWhite, 21.0},
        {"either order", kWhite, kBlack, 21.0},
        {"a colour on itself", {33, 79, 131}, {33, 79, 131}, 1.0},
        {"white on the page's background", kWhite, {231, 229, 213}, 1.27},
        {"the page's link colour on white", {33, 79, 131}, kWhite, 8.36},
        {"mid grey on white", {150, 150, 150}, kWhite, 2.96},
    };
    for (const auto& c : cases) EXPECT_NEAR(pagecolours::contrastRatio(c.a, c.b), c.ratio, 0.01) << c.what;
}

// The window colour serves as ground for both the band and the bar. The bar's own colour is not
// fixed here; it only has to differ from its ground, or progress could not be seen.
void expectSystem(const Palette& palette, const SystemColours& system, const char* what) {
    EXPECT_TRUE(palette.system) << what;
    EXPECT_EQ(palette.background, system.face) << what;
    EXPECT_EQ(palette.backgroundText, system.faceText) << what;
    EXPECT_EQ(palette.band, system.window) << what;
    EXPECT_EQ(palette.bandText, system.windowText) << what;
    EXPECT_EQ(palette.link, system.hotLight) << what;
    EXPECT_EQ(palette.barBackground, system.window) << what;
    EXPECT_NE(palette.bar, palette.barBackground) << what;
}

TEST(PageColours, TheSystemsColoursWhenHighContrastIsOnOrTheWindowTextCannotBeReadOnTheBand) {
    // With the flag off, the window text is judged on the page's own band, not on the scheme's
    // window. The dark scheme's 220 grey reads well on its own 32 grey and still leads to the
    // system's colours, while the black text of the white high-contrast scheme keeps the own look.
    const struct {
        const char* what;
        bool highContrastOn;
        const SystemColours& system;
        bool systemColours;
    } cases[] = {
        {"standard scheme, flag off: own look", false, kStandard, false},
        {"standard scheme, flag on: system", true, kStandard, true},
        {"high-contrast black, flag on", true, kHighContrastBlack, true},
        {"high-contrast black, flag not reported", false, kHighContrastBlack, true},
        {"high-contrast white, flag on", true, kHighContrastWhite, true},
        {"high-contrast white, flag not reported: own look stays readable", false, kHighContrastWhite, false},
        {"dark scheme by hand", false, kDarkByHand, true},
        {"grey window text", false, kGreyText, true},
    };
    for (const auto& c : cases) {
        const Palette palette = pagecolours::choose(c.highContrastOn, c.system);
        if (c.systemColours) {
            expectSystem(palette, c.system, c.what);
        } else {
            const Palette own = pagecolours::ownColours();
            EXPECT_FALSE(palette.system) << c.what;
            EXPECT_EQ(palette.band, own.band) << c.what;
            EXPECT_EQ(palette.background, own.background) << c.what;
            EXPECT_EQ(palette.link, own.link) << c.what;
        }
    }
}

TEST(PageColours, EveryTextOfEitherPaletteIsReadableOnItsGround) {
    // kGreyText would not pass here: choose hands back the system's window text as it is, and that
    // grey reaches only 2.96 on white.
    for (const Palette& palette :
         {pagecolours::ownColours(), pagecolours::choose(true, kHighContrastBlack),
          pagecolours::choose(true, kHighContrastWhite), pagecolours::choose(false, kDarkByHand)}) {
        EXPECT_GE(pagecolours::contrastRatio(palette.bandText, palette.band), pagecolours::kReadableContrast);
        EXPECT_GE(pagecolours::contrastRatio(palette.backgroundText, palette.background), pagecolours::kReadableContrast);
        // The link is measured on the band, not on the background.
        EXPECT_GE(pagecolours::contrastRatio(palette.link, palette.band), pagecolours::kReadableContrast);
    }
}

}  // namespace
