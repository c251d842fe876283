#!/usr/bin/python3
"""Measures the contrast of every text control in a picture of a page.

contrast.py PICTURE.ppm TEXTS CONTROLS LEFT TOP
  PICTURE   the screen as a binary PPM (P6)
  TEXTS     the driver's "CLASS ID: text" lines of the page
  CONTROLS  the driver's "CLASS ID: LEFT TOP WIDTH HEIGHT" lines (screen pixels); other lines
            are passed over
For each static, link or button control with a text: its most frequent colour is its background,
and the pixel that differs most from it is its text. Prints one line per control; exits 1 when
any ratio is below 4.5:1 or a text control has no pixel but its background."""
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


def main():
    picture, texts_file, controls_file = sys.argv[1:4]
    width, height, pixels = read_ppm(picture)
    texts = {}
    for line in open(texts_file, encoding="utf-8"):
        head, _, text = line.rstrip("\n").partition(": ")
        texts[head] = text
    failures = 0
    for line in open(controls_file, encoding="utf-8"):
        head, _, place = line.rstrip("\n").partition(": ")
        kind = head.split(" ")[0]
        if kind not in ("Static", "SysLink", "Button") or not texts.get(head, "").strip():
            continue
        numbers = place.split()
        if len(numbers) != 4 or not all(n.lstrip("-").isdigit() for n in numbers):
            continue  # a text line the driver printed before the places
        left, top, w, h = (int(v) for v in numbers)
        colours = Counter()
        for y in range(max(top, 0), min(top + h, height)):
            row = y * width * 3
            for x in range(max(left, 0), min(left + w, width)):
                at = row + x * 3
                colours[pixels[at:at + 3]] += 1
        if not colours:
            print(f"FAILED {head}: outside the picture")
            failures += 1
            continue
        background = tuple(colours.most_common(1)[0][0])
        text = max((tuple(c) for c in colours), key=lambda c: ratio(c, background))
        measured = ratio(text, background)
        verdict = "ok" if text != background and measured >= READABLE else "FAILED"
        failures += verdict == "FAILED"
        print(f"{verdict} {head}: {measured:.2f}:1, text {text} on {background} ({texts[head][:40]})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
