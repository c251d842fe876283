#include "wizard/PictureScale.h"

#include <algorithm>
#include <cstdint>

namespace picturescale {

namespace {

const int kDesignDpi = 96;

// value * numerator / denominator, rounded to the nearest integer (halves away from zero), as the
// system's MulDiv does for positive values.
int ratio(int value, int numerator, int denominator) {
    if (denominator <= 0) return value;
    const int64_t product = static_cast<int64_t>(value) * numerator;
    return static_cast<int>((product + denominator / 2) / denominator);
}

}  // namespace

int scaled(int pixels, int dpi) { return dpi > 0 ? ratio(pixels, dpi, kDesignDpi) : pixels; }

Extent drawnSize(Extent image, int dpi, Extent room) {
    Extent drawn{scaled(image.width, dpi), scaled(image.height, dpi)};
    if (room.width <= 0 || room.height <= 0) return drawn;
    if (drawn.width > room.width) drawn = Extent{room.width, std::max(1, ratio(drawn.height, room.width, drawn.width))};
    if (drawn.height > room.height)
        drawn = Extent{std::max(1, ratio(drawn.width, room.height, drawn.height)), room.height};
    return drawn;
}

}  // namespace picturescale
