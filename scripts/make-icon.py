#!/usr/bin/env python3
"""Draws the Corvane4 icon (32 by 32 pixels, 16 colours): a green board with
two copper traces between pads and a check mark, written as a .ico file and,
for the Linux desktop entry, as a .png file.

Usage: make-icon.py ICO PNG
"""
import struct
import sys
import zlib

# The 16 colours of the standard palette, as (red, green, blue).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, GREEN, YELLOW, WHITE, GREY, LIME, OLIVE = 0, 2, 11, 15, 8, 10, 3


def draw():
    px = [[None] * 32 for _ in range(32)]  # None: transparent
    for y in range(3, 29):
        for x in range(3, 29):
            edge = x in (3, 28) or y in (3, 28)
            px[y][x] = BLACK if edge else GREEN
    for x in range(7, 25):            # two traces
        px[10][x] = YELLOW
        px[16][x] = YELLOW
    for y in range(10, 17):
        px[y][24] = YELLOW
    for cx, cy in ((7, 10), (7, 16), (24, 10)):  # pads
        for y in range(cy - 1, cy + 2):
            for x in range(cx - 1, cx + 2):
                px[y][x] = OLIVE if (x, y) != (cx, cy) else BLACK
    for i in range(5):                # the check mark
        for t in range(2):
            px[21 + i][8 + i + t] = WHITE
    for i in range(9):
        for t in range(2):
            px[25 - i][12 + i + t] = WHITE
    return px


def ico(px):
    xor = bytearray()
    mask = bytearray()
    for y in range(31, -1, -1):       # bottom-up rows
        row = px[y]
        for x in range(0, 32, 2):
            a = row[x] if row[x] is not None else 0
            b = row[x + 1] if row[x + 1] is not None else 0
            xor.append((a << 4) | b)
        bits = 0
        for x in range(32):
            bits = (bits << 1) | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4,
                                                      len(image), 22) + image


def png(px):
    raw = bytearray()
    for row in px:
        raw.append(0)
        for c in row:
            if c is None:
                raw += b"\0\0\0\0"
            else:
                raw += bytes(PALETTE[c]) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    picture = draw()
    open(sys.argv[1], "wb").write(ico(picture))
    open(sys.argv[2], "wb").write(png(picture))
