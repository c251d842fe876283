#include "wizard/PageColours.h"

#include <algorithm>
#include <cmath>

namespace pagecolours {

namespace {

double linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

}  // namespace

double contrastRatio(Rgb a, Rgb b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Palette ownColours() {
    Palette own{};
    own.system = false;
    own.background = {231, 229, 213};
    own.backgroundText = {0, 0, 0};
    own.band = {255, 255, 255};
    own.bandText = {0, 0, 0};
    own.link = {33, 79, 131};
    own.barBackground = {255, 255, 255};
    own.bar = {50, 205, 50};
    return own;
}

Palette choose(bool highContrastOn, const SystemColours& system) {
    const Palette own = ownColours();
    if (!highContrastOn && contrastRatio(system.windowText, own.band) >= kReadableContrast) return own;
    Palette given{};
    given.system = true;
    given.background = system.face;
    given.backgroundText = system.faceText;
    given.band = system.window;
    given.bandText = system.windowText;
    given.link = system.hotLight;
    given.barBackground = system.window;
    given.bar = system.windowText;
    return given;
}

}  // namespace pagecolours
