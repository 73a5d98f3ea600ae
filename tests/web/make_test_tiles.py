#!/usr/bin/python3
"""Writes the tileset page's files into FOLDER: kv-test-tiles.png, 16 x 16 tiles of
8 x 16 pixels, each tile a pattern of its own in black and white (grey levels, no
transparency); kv-odd-tiles.png, a PNG whose sides are no multiples of 16; and
kv-text-tiles.png, text with a PNG's name.

  make_test_tiles.py FOLDER"""

import os
import struct
import sys
import zlib

TILE_WIDTH, TILE_HEIGHT = 8, 16


def tile_pixel_on(tile, x, y):
    """A pattern that differs from tile to tile and row to row, far from symmetric."""
    value = (tile * 2654435761 + y * 40503 + x * 9973) & 0xffffffff
    value ^= value >> 13
    return (value * 0x9E3779B1 >> 7) & 3 == 0


def png(width, height, rows):
    """An 8-bit RGB PNG of the rows (each a bytes of width * 3)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tiles_png():
    width, height = 16 * TILE_WIDTH, 16 * TILE_HEIGHT
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            tile = (y // TILE_HEIGHT) * 16 + x // TILE_WIDTH
            level = 255 if tile_pixel_on(tile, x % TILE_WIDTH, y % TILE_HEIGHT) else 0
            row += bytes((level, level, level))
        rows.append(bytes(row))
    return png(width, height, rows)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "kv-test-tiles.png": tiles_png(),
        "kv-odd-tiles.png": png(131, 192, [bytes(131 * 3)] * 192),
        "kv-text-tiles.png": b"not a picture\n",
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
