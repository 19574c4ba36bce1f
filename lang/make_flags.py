#!/usr/bin/env python3
"""Draws the flag pictures of the shipped languages as 24-bit BMP files.

Usage: make_flags.py OUTPUT_FOLDER

Writes one NAME.bmp per language (NAME as the language file NAME.lng) and DefaultFlag.bmp,
the picture of a language without a flag of its own. Every picture is 48 x 32 pixels with a
thin dark frame.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 48, 32
FRAME = (64, 64, 64)

WHITE = (255, 255, 255)
RED = (206, 17, 38)


def vertical(*colours):
    """Equal vertical bands, left to right."""
    def paint(x, y):
        return colours[x * len(colours) // WIDTH]
    return paint


def horizontal(*bands):
    """Horizontal bands top to bottom, each (colour, share)."""
    total = sum(share for _, share in bands)

    def paint(x, y):
        edge = 0
        for colour, share in bands:
            edge += share
            if y * total < edge * HEIGHT:
                return colour
        return bands[-1][0]
    return paint


def cross(field, bar, half):
    """A centred upright cross of width 2 * half on a plain field."""
    def paint(x, y):
        if abs(2 * x + 1 - WIDTH) <= 2 * half or abs(2 * y + 1 - HEIGHT) <= 2 * half:
            return bar
        return field
    return paint


def default_flag(x, y):
    """A neutral flag: a pale field with a blue circle, for languages without a picture."""
    cx, cy = WIDTH / 2 - 0.5, HEIGHT / 2 - 0.5
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if 64 <= d2 <= 110:
        return (40, 90, 160)
    return (225, 230, 236)


FLAGS = {
    "English": cross(WHITE, RED, 3),
    "Italiano": vertical((0, 146, 70), WHITE, RED),
    "Deutsch": horizontal(((0, 0, 0), 1), ((221, 0, 0), 1), ((255, 206, 0), 1)),
    "Francais": vertical((0, 38, 84), WHITE, (237, 41, 57)),
    "Espanol": horizontal(((170, 21, 27), 1), ((241, 191, 0), 2), ((170, 21, 27), 1)),
    "DefaultFlag": default_flag,
}


def bmp_bytes(paint):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # rows are stored bottom-up
        row = bytearray()
        for x in range(WIDTH):
            edge = x in (0, WIDTH - 1) or y in (0, HEIGHT - 1)
            r, g, b = FRAME if edge else paint(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_flags.py OUTPUT_FOLDER")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, paint in FLAGS.items():
        path = os.path.join(out, name + ".bmp")
        data = bmp_bytes(paint)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)


if __name__ == "__main__":
    main()
