#!/usr/bin/python3
"""Writes the program's desktop icon in the hicolor theme's sizes, from the one
drawing below: data/icons/scalable/voran.svg and data/icons/<N>x<N>/voran.png
for N = 32, 48, 128 and 256.

The picture is the window icon's: an eye seen from the front on a deep blue
tile (a white almond, a teal iris, a black pupil with a highlight), crossed by
a red axis line at 30 degrees, as a surgeon marks the steep meridian, with a
tick at each end of the line. It is drawn with cairo on a 256-unit square.

Needs Debian's python3-cairo. Run from anywhere:
    /usr/bin/python3 tools/gen_icons.py [OUTPUT_FOLDER]
(the output folder is data/icons by default).
"""
import math
import os
import sys

import cairo

UNITS = 256
PNG_SIZES = (32, 48, 128, 256)


def almond(ctx, cx, cy, half_width, half_height):
    """The eye's outline: the region between two circular arcs."""
    radius = (half_width ** 2 + half_height ** 2) / (2 * half_height)
    sweep = math.asin(half_width / radius)
    # Upper arc: centre below the eye; lower arc: centre above it.
    ctx.new_path()
    ctx.arc(cx, cy + radius - half_height, radius, -math.pi / 2 - sweep, -math.pi / 2 + sweep)
    ctx.arc(cx, cy - radius + half_height, radius, math.pi / 2 - sweep, math.pi / 2 + sweep)
    ctx.close_path()


def draw(ctx):
    """The icon on a UNITS x UNITS square."""
    c = UNITS / 2
    # Tile: a rounded square.
    margin, corner = 8, 40
    ctx.new_path()
    ctx.arc(UNITS - margin - corner, margin + corner, corner, -math.pi / 2, 0)
    ctx.arc(UNITS - margin - corner, UNITS - margin - corner, corner, 0, math.pi / 2)
    ctx.arc(margin + corner, UNITS - margin - corner, corner, math.pi / 2, math.pi)
    ctx.arc(margin + corner, margin + corner, corner, math.pi, 3 * math.pi / 2)
    ctx.close_path()
    ctx.set_source_rgb(20 / 255, 40 / 255, 110 / 255)
    ctx.fill()

    # The eye.
    almond(ctx, c, c, 112, 66)
    ctx.set_source_rgb(245 / 255, 245 / 255, 240 / 255)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    ctx.arc(c, c, 54, 0, 2 * math.pi)
    ctx.set_source_rgb(20 / 255, 150 / 255, 150 / 255)
    ctx.fill()
    ctx.arc(c, c, 25, 0, 2 * math.pi)
    ctx.set_source_rgb(10 / 255, 10 / 255, 10 / 255)
    ctx.fill()
    ctx.arc(c - 12, c - 12, 8.5, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.restore()

    # The axis: a line through the centre at 30 degrees (counter-clockwise
    # from the right, as axes are read), with a tick across each end.
    angle = math.radians(30)
    ux, uy = math.cos(angle), -math.sin(angle)
    reach = 104
    ctx.set_source_rgb(220 / 255, 30 / 255, 30 / 255)
    ctx.set_line_width(11)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(c - reach * ux, c - reach * uy)
    ctx.line_to(c + reach * ux, c + reach * uy)
    ctx.stroke()
    for end in (-1, 1):
        ex, ey = c + end * reach * ux, c + end * reach * uy
        ctx.move_to(ex - 16 * uy, ey + 16 * ux)
        ctx.line_to(ex + 16 * uy, ey - 16 * ux)
        ctx.stroke()


def write_svg(path):
    surface = cairo.SVGSurface(path, UNITS, UNITS)
    surface.set_document_unit(cairo.SVGUnit.PX)
    draw(cairo.Context(surface))
    surface.finish()


def write_png(path, size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.scale(size / UNITS, size / UNITS)
    draw(ctx)
    surface.write_to_png(path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "icons")
    os.makedirs(os.path.join(out, "scalable"), exist_ok=True)
    write_svg(os.path.join(out, "scalable", "voran.svg"))
    for size in PNG_SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "voran.png"), size)


if __name__ == "__main__":
    main()
