#!/usr/bin/env python3
"""PngCompare.py FRAME GOLDEN TOLERANCE: exits 0 when the 8-bit RGB PNG
pictures FRAME and GOLDEN have the same size and every pixel of FRAME is
within TOLERANCE of GOLDEN's in each channel. Otherwise prints how many
pixels are not, the first of them and the largest difference, and exits 1.
Reads only what the player's screenshots are (see PngPixels.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PngPixels import read_rows  # noqa: E402


def main():
    frame_path, golden_path, tolerance = sys.argv[1], sys.argv[2], int(sys.argv[3])
    width, frame = read_rows(frame_path)
    golden_width, golden = read_rows(golden_path)
    if (width, len(frame)) != (golden_width, len(golden)):
        print(f"{frame_path}: {width} x {len(frame)} pixels, but {golden_path} is {golden_width} x {len(golden)}")
        return 1
    differing, first, largest = 0, None, 0
    for y, (row, golden_row) in enumerate(zip(frame, golden)):
        if row == golden_row:
            continue
        for x in range(width):
            pixel, expected = row[x * 3:x * 3 + 3], golden_row[x * 3:x * 3 + 3]
            difference = max(abs(p - e) for p, e in zip(pixel, expected))
            largest = max(largest, difference)
            if difference > tolerance:
                differing += 1
                if first is None:
                    first = (x, y, list(pixel), list(expected))
    if differing:
        x, y, pixel, expected = first
        print(f"{frame_path}: {differing} pixels differ from {golden_path} by more than {tolerance} in a channel "
              f"(the largest difference is {largest}); the first, ({x}, {y}), is {pixel} instead of {expected}")
        return 1
    return 0


sys.exit(main())
