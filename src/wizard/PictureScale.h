#pragma once

// How large the wizard draws its pictures on a screen of a given DPI, apart from the drawing.
// The pictures are made for 96 dots per inch, where the pages' texts and controls have the sizes
// the pictures were drawn against; on a finer screen the texts and controls grow with the DPI, and
// a picture drawn pixel for pixel would shrink beside them.
namespace picturescale {

struct Extent {
    int width;
    int height;
};

// `pixels` at 96 dots per inch on a screen of `dpi`, rounded to the nearest pixel.
int scaled(int pixels, int dpi);

// The size to draw a picture of `image` pixels in on a screen of `dpi`: grown with the DPI, then,
// if it would reach past `room` (the control it is drawn in), made smaller to fit, in proportion.
Extent drawnSize(Extent image, int dpi, Extent room);

}  // namespace picturescale
