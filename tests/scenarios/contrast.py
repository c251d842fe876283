#!/usr/bin/python3
"""Measures the contrast of every text control in a picture of a page, on the text's own pixels.

contrast.py PICTURE TEXTS CONTROLS UNTEXTED
  PICTURE   the screen as a binary PPM (P6)
  TEXTS     the driver's "CLASS ID: text" lines of the page
  CONTROLS  the driver's "CLASS ID: LEFT TOP WIDTH HEIGHT" lines (screen pixels); other lines
            are passed over
  UNTEXTED  a folder with ID.ppm for each text control: the screen once that control's text was
            taken away (a space in its place), after those of the text controls before it in
            CONTROLS
contrast.py --list TEXTS CONTROLS
  prints the IDs of the text controls, in the order UNTEXTED takes them

The text controls are the static, link and button controls with a text. A control's text is the
pixels of its place that its picture with the text (PICTURE for the first, else the previous
control's untexted picture) and its picture without it do not share, whatever else the control
draws (a button's frame, a check box's box); the colours behind the text are the untexted
picture's. Every ink of the text (a colour that makes up at least a twentieth of it and is not a
smoothed edge, a blend of the background and another ink) must stand out from the commonest
colour behind it by at least 4.5:1. Prints one line per control, with the ink that stands out
least; exits 1 when a ratio is lower, or when a control's text changed no pixel of its
place (drawn in the colour behind it) or its untexted picture is missing."""
import sys
from collections import Counter

READABLE = 4.5


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise SystemExit("not an 8-bit binary PPM: " + path)
    return int(fields[1]), int(fields[2]), data[at + 1:]


def linear(channel):
    value = channel / 255.0
    return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2])


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


# A colour of the text that makes up less than this share of its pixels is not judged: a few
# pixels at the edge of a neighbour or of a frame that changed with the text.
SHARE = 0.05
# How far (in levels of a channel) a colour may lie from the line between the background and an
# ink and still be an edge shade of that ink: smoothed edges are blended with a gamma.
SHADE_SLACK = 8


def read_texts(path):
    texts = {}
    for line in open(path, encoding="utf-8"):
        head, _, text = line.rstrip("\n").partition(": ")
        texts[head] = text
    return texts


def text_controls(texts_file, controls_file):
    """The text controls of the page in the order of CONTROLS: (head, id, left, top, width, height)."""
    texts = read_texts(texts_file)
    controls = []
    for line in open(controls_file, encoding="utf-8"):
        head, _, place = line.rstrip("\n").partition(": ")
        parts = head.split(" ")
        if parts[0] not in ("Static", "SysLink", "Button") or not texts.get(head, "").strip():
            continue
        numbers = place.split()
        if len(numbers) != 4 or not all(n.lstrip("-").isdigit() for n in numbers):
            continue  # a text line the driver printed before the places
        controls.append((head, parts[1], *(int(v) for v in numbers)))
    return controls, texts


def crop(picture, left, top, w, h):
    """The pixels of the place that lie in the picture, by position."""
    width, height, pixels = picture
    cropped = {}
    for y in range(max(top, 0), min(top + h, height)):
        row = y * width * 3
        for x in range(max(left, 0), min(left + w, width)):
            at = row + x * 3
            cropped[(x, y)] = pixels[at:at + 3]
    return cropped


def is_shade(colour, ink, background):
    """Whether the colour lies between the background and the ink: a smoothed edge of the ink."""
    spans = [i - b for i, b in zip(ink, background)]
    widest = max(range(3), key=lambda k: abs(spans[k]))
    if spans[widest] == 0:
        return False
    part = (colour[widest] - background[widest]) / spans[widest]
    return 0 <= part <= 1 and all(
        abs(c - (b + part * span)) <= SHADE_SLACK for c, b, span in zip(colour, background, spans))


def measure(before, after):
    """The text's inks against the commonest colour behind each: [(ratio, ink, behind)], the ink
    that stands out least first; empty when no pixel changed. The inks are the colours of the
    text but its edge shades, each at least SHARE of the text's pixels."""
    behind_by_colour = {}
    for at, colour in before.items():
        if after[at] != colour:
            behind_by_colour.setdefault(tuple(colour), Counter())[tuple(after[at])] += 1
    counts = {colour: sum(behind.values()) for colour, behind in behind_by_colour.items()}
    total = sum(counts.values())
    behind_all = sum(behind_by_colour.values(), Counter()).most_common(1)[0][0] if total else None
    judged = []
    for colour, behind in behind_by_colour.items():
        if counts[colour] < SHARE * total or colour == behind_all:
            continue
        if any(counts[ink] > counts[colour] and is_shade(colour, ink, behind_all) for ink in counts if ink != colour):
            continue
        background = behind.most_common(1)[0][0]
        judged.append((ratio(colour, background), colour, background))
    return sorted(judged)


def judge(before, after):
    """Whether the control's text is readable, and what was found."""
    if not before:
        return False, "outside the picture"
    judged = measure(before, after)
    if not judged:
        return False, "its text changed no pixel: drawn in the colour behind it"
    measured, text, background = judged[0]
    return measured >= READABLE, f"{measured:.2f}:1, text {text} on {background}"


def main():
    if sys.argv[1:2] == ["--list"]:
        for control in text_controls(*sys.argv[2:4])[0]:
            print(control[1])
        return 0
    picture_file, texts_file, controls_file, untexted = sys.argv[1:5]
    controls, texts = text_controls(texts_file, controls_file)
    before_picture = read_ppm(picture_file)
    failures = 0
    for head, control_id, left, top, w, h in controls:
        label = texts[head][:40]
        try:
            after_picture = read_ppm(f"{untexted}/{control_id}.ppm")
        except OSError:
            print(f"FAILED {head}: no picture without its text ({label})")
            failures += 1
            continue
        before = crop(before_picture, left, top, w, h)
        readable, finding = judge(before, crop(after_picture, left, top, w, h))
        before_picture = after_picture
        print(f"{'ok' if readable else 'FAILED'} {head}: {finding} ({label})")
        failures += not readable
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
