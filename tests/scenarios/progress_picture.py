#!/usr/bin/python3
"""Checks that a picture of the progress page shows the page, its bar at least at a mark.

progress_picture.py PICTURE.ppm BAR_LEFT BAR_TOP BAR_WIDTH BAR_HEIGHT MARK
  PICTURE   the page's window as a binary PPM (P6)
  BAR_...   the progress bar's place in the picture (the driver's "bar:" line)
  MARK      the share of the bar (25, 50, 75) that its filled part must reach
The picture must hold more than one colour, the page's own background and band colours (each at
least a twentieth of it), and, along the bar's middle row inside its frame, a filled part that
reaches at least MARK % of the bar, of another colour than the empty part's and the page's beside
the bar. Prints what it
found; exits 1 when any of these fails."""
import sys
from collections import Counter

from contrast import read_ppm

# The page's own colours (the wizard's own palette): the background behind the band, the band,
# and the empty part of the bar.
BACKGROUND = (231, 229, 213)
BAND = (255, 255, 255)
BAR_EMPTY = (255, 255, 255)
LEAST_SHARE = 0.05


def colour_at(picture, x, y):
    width, _, pixels = picture
    at = (y * width + x) * 3
    return tuple(pixels[at:at + 3])


def filled_share(picture, left, top, w, h):
    """How far the bar's filled part reaches along its middle row inside the frame (0 to 1): a
    part of a colour that is neither the empty part's nor that of the page beside the bar."""
    width, height, _ = picture
    y = top + h // 2
    if not (0 < left and left + w <= width and 0 <= y < height):
        return 0.0
    inner = [colour_at(picture, x, y) for x in range(left + 1, left + w - 1)]
    if not inner or inner[0] in (BAR_EMPTY, colour_at(picture, left - 1, y)):
        return 0.0
    last = max(at for at, colour in enumerate(inner) if colour != BAR_EMPTY)
    return (last + 1) / len(inner)


def main():
    picture_file = sys.argv[1]
    left, top, w, h, mark = (int(v) for v in sys.argv[2:7])
    picture = read_ppm(picture_file)
    width, height, pixels = picture
    colours = Counter(pixels[at:at + 3] for at in range(0, width * height * 3, 3))
    total = width * height
    background = colours[bytes(BACKGROUND)] / total
    band = colours[bytes(BAND)] / total
    filled = filled_share(picture, left, top, w, h)
    print(f"{len(colours)} colours, background {background:.0%}, band {band:.0%}, bar filled {filled:.0%}")
    failures = []
    if len(colours) < 2:
        failures.append("the picture is one colour")
    if background < LEAST_SHARE:
        failures.append(f"too little of the page's background {BACKGROUND}")
    if band < LEAST_SHARE:
        failures.append(f"too little of the page's band {BAND}")
    # A pixel's slack: the bar rounds its filled part to whole pixels.
    if filled * (w - 2) + 1 < mark / 100 * (w - 2):
        failures.append(f"the bar's filled part falls short of {mark} %")
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
