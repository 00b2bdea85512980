#!/usr/bin/env python3
"""Writes console/frame/window_icon_data.cpp: the window icon as a Windows
bitmap file of 2102 bytes (32 x 32 pixels, 8 bits per pixel, 256-colour
palette), read from memory at start-up.

The picture: an eye seen from the front on a deep blue tile, a white sclera,
a teal iris and a black pupil with a highlight, crossed by a red axis line at
30 degrees, as a surgeon marks the steep meridian. Each pixel is sampled 4 x 4
times and the mixed colour is matched to the nearest palette entry; the
palette is a 6 x 6 x 6 colour cube followed by 40 greys.

Run: python3 tools/gen_window_icon.py [OUTPUT]
(OUTPUT defaults to console/frame/window_icon_data.cpp.)
"""
import math
import os
import struct
import sys

SIZE = 32
SAMPLES = 4


def palette():
    colours = []
    for r in range(6):
        for g in range(6):
            for b in range(6):
                colours.append((r * 51, g * 51, b * 51))
    for i in range(40):
        level = round(i * 255 / 39)
        colours.append((level, level, level))
    return colours


def colour_at(x, y):
    """Colour of the picture at a point of the 32 x 32 square (0..32)."""
    cx, cy = 16.0, 16.0
    background = (20, 40, 110)
    dx, dy = x - cx, y - cy
    # Almond-shaped eye: the region between two circular arcs.
    half_width, half_height = 14.5, 8.5
    radius = (half_width ** 2 + half_height ** 2) / (2 * half_height)
    upper = math.hypot(dx, dy + (radius - half_height)) <= radius
    lower = math.hypot(dx, dy - (radius - half_height)) <= radius
    if not (upper and lower):
        return background
    colour = (245, 245, 240)
    distance = math.hypot(dx, dy)
    if distance <= 7.0:
        colour = (20, 150, 150) if distance > 3.2 else (10, 10, 10)
        if math.hypot(dx + 1.6, dy + 1.6) <= 1.1:
            colour = (255, 255, 255)
    # The axis line through the centre at 30 degrees.
    angle = math.radians(30)
    across = abs(-math.sin(angle) * dx - math.cos(angle) * dy)
    if across <= 0.7:
        colour = (220, 30, 30)
    return colour


def picture():
    colours = palette()
    pixels = []
    for row in range(SIZE):
        line = []
        for column in range(SIZE):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(column + (sx + 0.5) / SAMPLES, row + (sy + 0.5) / SAMPLES)
                    for k in range(3):
                        total[k] += c[k]
            mixed = [t / (SAMPLES * SAMPLES) for t in total]
            best = min(range(len(colours)),
                       key=lambda i: sum((colours[i][k] - mixed[k]) ** 2 for k in range(3)))
            line.append(best)
        pixels.append(line)
    return colours, pixels


def bitmap():
    colours, pixels = picture()
    palette_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
    # Rows are stored from the bottom up; 32 bytes a row needs no padding.
    pixel_bytes = b"".join(bytes(pixels[row]) for row in reversed(range(SIZE)))
    offset = 14 + 40 + len(palette_bytes)
    size = offset + len(pixel_bytes)
    file_header = struct.pack("<2sIHHI", b"BM", size, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(pixel_bytes), 2835, 2835, 256, 0)
    data = file_header + info_header + palette_bytes + pixel_bytes
    assert len(data) == 2102, len(data)
    return data


def main():
    data = bitmap()
    lines = []
    for start in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02X," % b for b in data[start:start + 16]))
    source = """// Made by tools/gen_window_icon.py; do not edit.
#include "console/frame/window_icon.h"

namespace voran {

const std::array<std::uint8_t, window_icon_size> window_icon_bitmap = {
%s
};

}  // namespace voran
""" % "\n".join(lines)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "console", "frame", "window_icon_data.cpp")
    with open(path, "w") as out:
        out.write(source)


if __name__ == "__main__":
    main()
