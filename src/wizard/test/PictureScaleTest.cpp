/*
 * Checks how pictures and pixel lengths grow from 96 DPI to the screen's DPI, and how a picture is
 * then shrunk in proportion to stay inside its control.
 */
#include <gtest/gtest.h>

#include "wizard/PictureScale.h"

namespace {

using picturescale::Extent;

struct SizeCase {
    const char* what;
    Extent image;
    int dpi;
    Extent room;
    Extent drawn;
};

TEST(PictureScale, DrawnSizeGrowsWithTheDpiAndStaysInsideItsControl) {
    // Scaling comes first, then width, then height: 400x100 at 192 DPI becomes 800x200, the width
    // limit makes it 400x100 and the height limit 200x50. A zero room sets no limit, and a zero
    // DPI leaves the size alone.
    const SizeCase cases[] = {
        {"success mark at 96: as it is", {20, 20}, 96, {30, 33}, {20, 20}},
        {"success mark at 120", {20, 20}, 120, {38, 41}, {25, 25}},
        {"success mark at 144", {20, 20}, 144, {45, 49}, {30, 30}},
        {"error mark at 192", {32, 32}, 192, {66, 72}, {64, 64}},
        {"banner at 96 in its control", {466, 181}, 96, {470, 182}, {466, 181}},
        {"banner at 144", {466, 181}, 144, {705, 273}, {699, 272}},
        {"banner a pixel too wide: narrower, in proportion", {466, 181}, 192, {930, 400}, {930, 361}},
        {"banner too high: lower, in proportion", {466, 181}, 192, {1000, 300}, {772, 300}},
        {"too wide and then too high", {400, 100}, 192, {400, 50}, {200, 50}},
        {"no room known: only the DPI", {466, 181}, 192, {0, 0}, {932, 362}},
        {"no DPI known: as it is", {20, 20}, 0, {30, 33}, {20, 20}},
    };
    for (const SizeCase& c : cases) {
        const Extent drawn = picturescale::drawnSize(c.image, c.dpi, c.room);
        EXPECT_EQ(c.drawn.width, drawn.width) << c.what;
        EXPECT_EQ(c.drawn.height, drawn.height) << c.what;
    }
}

TEST(PictureScale, PixelsRoundToTheNearest) {
    // 15 at 120 DPI is 18.75 and gives 19; an exact half goes up, so 22.5 gives 23.
    const int cases[][3] = {
        // pixels, dpi, scaled
        {15, 96, 15}, {15, 120, 19}, {15, 144, 23}, {15, 192, 30}, {1, 120, 1}, {3, 120, 4}, {0, 192, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c[2], picturescale::scaled(c[0], c[1])) << c[0] << " at " << c[1];
}

}  // namespace
