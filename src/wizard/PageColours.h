#pragma once

#include <cstdint>

// Which colours the wizard pages paint with, apart from the painting.
//
// The pages have a look of their own (a light background, a white body band, dark link texts),
// but link controls draw their plain words in the system's window-text colour whatever the page
// asks for. So the pages give way to the system's colours when the user has high contrast on, and
// also when the system's window text could not be read on the page's white band (a dark scheme
// without the high-contrast flag, or a system that does not report the flag): every text then
// stands in the system's own colour on the system's own background.
namespace pagecolours {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline bool operator==(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }

// The contrast ratio of two colours (1 to 21), from their relative luminance in sRGB.
double contrastRatio(Rgb a, Rgb b);

// The least contrast ratio at which a text counts as readable.
constexpr double kReadableContrast = 4.5;

// The system's colours the pages may use.
struct SystemColours {
    Rgb window;      // the background of windows' text areas
    Rgb windowText;  // text on it; link controls draw their plain words in it
    Rgb face;        // the background of dialogs and buttons
    Rgb faceText;    // text on it
    Rgb hotLight;    // links
};

struct Palette {
    bool system;         // the system's colours rather than the page's own
    Rgb background;      // the page behind the band (titles, check boxes)
    Rgb backgroundText;  // text on the background
    Rgb band;            // the body band
    Rgb bandText;        // text on the band
    Rgb link;            // links the page draws itself
    Rgb barBackground;   // the progress bar's empty part
    Rgb bar;             // the progress bar's filled part
};

// The page's own colours.
Palette ownColours();

// The colours to paint with: the system's when `highContrastOn`, or when the system's window text
// falls below the readable contrast on the page's own band; the page's own otherwise.
Palette choose(bool highContrastOn, const SystemColours& system);

}  // namespace pagecolours
