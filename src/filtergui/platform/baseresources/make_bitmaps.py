#!/usr/bin/env python3
"""Writes the 16x16 toolbar bitmaps of vo_baseresources.dll (run it after changing a picture).

8 bits per pixel with a small palette: the background is the light grey that
LR_LOADMAP3DCOLORS replaces by the button face colour.
"""
import struct

PALETTE = {
    ".": (192, 192, 192),  # background, becomes the button face
    "#": (20, 60, 130),    # arrow
    "o": (64, 64, 64),     # outline
    "w": (235, 235, 235),  # highlight
}

UP = """
................
.......##.......
......####......
.....######.....
....########....
...##########...
..############..
.....######.....
.....######.....
.....######.....
.....######.....
.....######.....
.....######.....
................
................
................
"""

TRASH = """
................
......oooo......
..oooooooooooo..
..o..........o..
..oooooooooooo..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...o.w.w.w.w.o..
...oooooooooo...
................
................
"""


def rows(picture):
    lines = [line for line in picture.strip("\n").split("\n")]
    assert len(lines) == 16 and all(len(line) == 16 for line in lines)
    return lines


def write_bmp(path, lines):
    keys = list(PALETTE)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE.values())
    # Bottom-up rows, each already a multiple of 4 bytes wide.
    pixels = b"".join(bytes(keys.index(c) for c in line) for line in reversed(lines))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 8, 0, len(pixels), 2835, 2835,
                       len(keys), len(keys))
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


up = rows(UP)
write_bmp("nd_up.bmp", up)
write_bmp("nd_down.bmp", list(reversed(up)))
write_bmp("trash.bmp", rows(TRASH))
