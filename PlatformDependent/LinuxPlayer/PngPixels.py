#!/usr/bin/env python3
"""PngPixels.py FILE R G B TOLERANCE: exits 0 when every pixel of the 8-bit
RGB PNG picture FILE is within TOLERANCE of (R, G, B) in each channel, and
otherwise prints the first pixel that is not and exits 1. Reads only what the
player's screenshots are: 8 bits per channel, RGB, not interlaced. Other
tools import read_rows."""
import struct
import sys
import zlib


def read_rows(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG picture")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        sys.exit(f"{path}: not an 8-bit RGB picture without interlacing")
    raw, stride, rows, previous = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = row[x - 3] if x >= 3 else 0
            b = previous[x]
            c = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        previous = row
    return width, rows


def main():
    path, expected, tolerance = sys.argv[1], [int(v) for v in sys.argv[2:5]], int(sys.argv[5])
    width, rows = read_rows(path)
    for y, row in enumerate(rows):
        for x in range(width):
            pixel = list(row[x * 3:x * 3 + 3])
            if any(abs(p - e) > tolerance for p, e in zip(pixel, expected)):
                print(f"{path}: pixel ({x}, {y}) is {pixel}, expected {expected} within {tolerance}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
