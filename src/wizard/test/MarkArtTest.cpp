// The marks of the final pages are copied as they are onto the page's grey header band: whatever
// lies outside a mark's round shape must be the band's own colour, or the mark shows on a square.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>

#include "resource.h"
#include "wizard/WizardDialog.h"

namespace {

TEST(MarkArt, OutsideTheRoundMarkIsTheBandsColour) {
    for (const int id : {IDB_SUCCESS_MARK, IDB_ERROR_MARK}) {
        SCOPED_TRACE(id);
        const HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        GetObjectW(bitmap, sizeof(info), &info);
        const HDC dc = CreateCompatibleDC(nullptr);
        const HGDIOBJ previous = SelectObject(dc, bitmap);
        const double radius = info.bmWidth / 2.0;
        int outside = 0;
        for (int y = 0; y < info.bmHeight; ++y) {
            for (int x = 0; x < info.bmWidth; ++x) {
                // A pixel past the edge may still carry a trace of its smoothing.
                if (std::hypot(x + 0.5 - radius, y + 0.5 - radius) <= radius + 1) continue;
                ++outside;
                EXPECT_EQ(GetPixel(dc, x, y), WizardDialog::kBackground) << "at " << x << "," << y;
            }
        }
        EXPECT_GT(outside, 0);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

}  // namespace
