#!/usr/bin/env python3
"""Draws the editor's icons and tool cursors and writes them as C++ source.

    make_icons.py OUT.cpp            write the source
    make_icons.py OUT.cpp --check    fail unless OUT.cpp is the source made here
    make_icons.py OUT.cpp --sheet S  also write every picture side by side into the PNG S

Each of the ten buttons has three 32 x 32 icons in the style of the system's push
buttons: raised ("_OFF"), pushed in ("_ON") and greyed ("_DIS"). The program's own icon
"GY_ICON" is a letter with its drop shadow on a curved baseline. The source holds them
as rows of palette letters.
"""

import math
import sys
import zlib
import struct
from pathlib import Path

SIZE = 32
PALETTE = {
    " ": 0x00000000,  # transparent (cursors)
    "k": 0xFF000000,  # black
    "w": 0xFFFFFFFF,  # white
    "g": 0xFFC0C0C0,  # button face
    "d": 0xFF808080,  # shadow
    "b": 0xFF000080,  # navy
    "r": 0xFF800000,  # maroon
    "y": 0xFFFFFF00,  # yellow
}


class Canvas:
    def __init__(self, fill="g"):
        self.px = [[fill] * SIZE for _ in range(SIZE)]

    def set(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, points, c):
        for (a, b) in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], c)

    def rect(self, x0, y0, x1, y1, c, fill=None):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.set(x, y, fill)
        self.polyline([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], c)

    def fill_polygon(self, points, c):
        for y in range(SIZE):
            xs = []
            for (a, b) in zip(points, points[1:] + points[:1]):
                if (a[1] <= y < b[1]) or (b[1] <= y < a[1]):
                    xs.append(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(math.ceil(xs[i]), math.floor(xs[i + 1]) + 1):
                    self.set(x, y, c)

    def curve(self, p0, p1, p2, p3, c, steps=24):
        pts = []
        for i in range(steps + 1):
            t = i / steps
            u = 1 - t
            x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
            y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
            pts.append((round(x), round(y)))
        self.polyline(pts, c)

    def ellipse(self, cx, cy, rx, ry, c, steps=64):
        pts = [(round(cx + rx * math.cos(2 * math.pi * i / steps)), round(cy + ry * math.sin(2 * math.pi * i / steps)))
               for i in range(steps + 1)]
        self.polyline(pts, c)

    def knot(self, x, y, c="k", fill="w"):
        self.rect(x - 1, y - 1, x + 1, y + 1, c, fill)


# ---- The glyphs, drawn in black on a transparent 32 x 32 field --------------------

def arrow(g):
    outline = [(11, 5), (11, 23), (15, 19), (18, 26), (21, 25), (18, 18), (23, 18)]
    g.fill_polygon(outline, "k")


def lineto(g):
    g.line(7, 24, 24, 7, "k")
    g.knot(7, 24)
    g.knot(24, 7, "k", "k")


def curveto(g):
    g.line(6, 24, 10, 8, "d")
    g.line(25, 7, 21, 23, "d")
    g.curve((6, 24), (10, 8), (21, 23), (25, 7), "k")
    g.knot(6, 24)
    g.knot(25, 7, "k", "k")


def box(g):
    g.rect(7, 8, 24, 23, "k")
    g.rect(8, 9, 23, 22, "k")


def rbox(g):
    for inset in (0, 1):
        x0, y0, x1, y1 = 7 + inset, 8 + inset, 24 - inset, 23 - inset
        r = 4
        g.line(x0 + r, y0, x1 - r, y0, "k")
        g.line(x0 + r, y1, x1 - r, y1, "k")
        g.line(x0, y0 + r, x0, y1 - r, "k")
        g.line(x1, y0 + r, x1, y1 - r, "k")
        for (cx, cy, a0) in ((x0 + r, y0 + r, 180), (x1 - r, y0 + r, 270), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90)):
            pts = [(round(cx + r * math.cos(math.radians(a0 + 90 * i / 8))),
                    round(cy + r * math.sin(math.radians(a0 + 90 * i / 8)))) for i in range(9)]
            g.polyline(pts, "k")


def circle(g):
    g.ellipse(15.5, 15.5, 9, 9, "k")
    g.ellipse(15.5, 15.5, 8, 8, "k")


def pathtool(g):
    g.polyline([(5, 22), (11, 9), (20, 20), (26, 8)], "k")
    g.knot(5, 22)
    g.knot(11, 9)
    g.knot(26, 8)
    g.rect(18, 18, 22, 22, "k", "k")


def charpath(g):
    outer = [(9, 25), (14, 6), (18, 6), (23, 25), (20, 25), (18.5, 19), (13.5, 19), (12, 25)]
    g.polyline([(round(x), round(y)) for (x, y) in outer + outer[:1]], "k")
    g.polyline([(14, 16), (16, 9), (18, 16), (14, 16)], "k")


def lasso(g):
    g.ellipse(16, 11, 10, 6, "k")
    g.ellipse(16, 11, 9, 5, "k")
    g.curve((8, 15), (6, 20), (12, 21), (10, 27), "k")
    g.curve((9, 15), (7, 20), (13, 21), (11, 27), "k")


def apply(g):
    g.line(6, 26, 19, 13, "k")
    g.line(7, 26, 20, 13, "k")
    g.line(6, 25, 19, 12, "k")
    for (x, y) in ((22, 10), (14, 7), (25, 18)):
        g.line(x - 3, y, x + 3, y, "k")
        g.line(x, y - 3, x, y + 3, "k")
        g.set(x - 1, y - 1, "k")
        g.set(x + 1, y + 1, "k")
        g.set(x - 1, y + 1, "k")
        g.set(x + 1, y - 1, "k")


BUTTONS = [("ARROW", arrow), ("LINETO", lineto), ("CURVETO", curveto), ("BOX", box), ("RBOX", rbox),
           ("CIRCLE", circle), ("PATHTOOL", pathtool), ("CHARPATH", charpath), ("LASSO", lasso), ("APPLY", apply)]


def program_icon():
    c = Canvas(" ")
    c.rect(2, 2, 29, 29, "k", fill="w")
    letter = [(9, 24), (14, 5), (18, 5), (23, 24), (20, 24), (18.5, 18), (13.5, 18), (12, 24)]
    counter = [(14, 15), (16, 8), (18, 15)]
    c.fill_polygon([(x + 2, y + 2) for (x, y) in letter], "d")
    c.fill_polygon(letter, "r")
    c.fill_polygon(counter, "w")
    for dy in (0, 1):
        c.curve((4, 26 + dy), (11, 23 + dy), (20, 29 + dy), (27, 25 + dy), "b")
    return c


def glyph(draw):
    g = Canvas(" ")
    draw(g)
    return g


def button(face_state, g):
    """A push button around the glyph: raised, pushed in or greyed."""
    c = Canvas("g")
    c.rect(0, 0, SIZE - 1, SIZE - 1, "k")
    if face_state == "on":
        c.line(1, 1, SIZE - 2, 1, "d")
        c.line(1, 1, 1, SIZE - 2, "d")
        shift = 1
    else:
        for i in (1, 2):
            c.line(i, i, SIZE - 1 - i, i, "w")
            c.line(i, i, i, SIZE - 1 - i, "w")
            c.line(SIZE - 1 - i, i, SIZE - 1 - i, SIZE - 1 - i, "d")
            c.line(i, SIZE - 1 - i, SIZE - 1 - i, SIZE - 1 - i, "d")
        shift = 0
    for y in range(SIZE):
        for x in range(SIZE):
            v = g.px[y][x]
            if v == " ":
                continue
            tx, ty = x + shift, y + shift
            if not (3 <= tx < SIZE - 3 and 3 <= ty < SIZE - 3):
                continue
            if face_state == "dis":
                c.set(tx + 1, ty + 1, "w")
            c.px[ty][tx] = "d" if face_state == "dis" else v
    if face_state == "dis":  # the embossed white stays under the grey only
        pass
    return c


def cursor(draw):
    g = glyph(draw)
    c = Canvas(" ")
    for y in range(SIZE):
        for x in range(SIZE):
            if g.px[y][x] != " ":
                c.px[y][x] = "k"
                for (dx, dy) in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and g.px[ny][nx] == " " and c.px[ny][nx] == " ":
                        c.px[ny][nx] = "w"
    # A small arrow at the hot spot, top left.
    arrow_points = [(0, 0), (0, 9), (2, 7), (4, 11), (6, 10), (4, 6), (7, 6)]
    tip = Canvas(" ")
    tip.fill_polygon(arrow_points, "k")
    for y in range(12):
        for x in range(8):
            if tip.px[y][x] == "k":
                c.px[y][x] = "k"
    return c


def pictures():
    out = []
    for name, draw in BUTTONS:
        g = glyph(draw)
        for state, suffix in (("off", "OFF"), ("on", "ON"), ("dis", "DIS")):
            out.append(("ICON_%s_%s" % (name, suffix), button(state, g), 0, 0))
    out.append(("GY_ICON", program_icon(), 0, 0))
    cursors = [("PATHTOOLC", cursor(pathtool), 0, 0), ("LASSOTOOLC", cursor(lasso), 0, 0)]
    return out, cursors


def rows_literal(c):
    return ",\n".join('    "%s"' % "".join(row) for row in c.px)


def source():
    icons, cursors = pictures()
    lines = [
        "// Generated by resources/editor/icons/make_icons.py: the tool bar's icons, the",
        "// program's icon and the tool cursors, 32 x 32, one palette letter per pixel. Do not",
        "// edit by hand.",
        '#include "resources/editor/tool_icons.h"',
        "",
        "namespace editor::resources {",
        "",
        "const IconPalette kIconPalette[] = {",
    ]
    for letter, argb in PALETTE.items():
        lines.append("    {'%s', 0x%08X}," % (letter, argb))
    lines += ["};", "const int kIconPaletteSize = %d;" % len(PALETTE), ""]
    for kind, items in (("Icon", icons), ("Cursor", cursors)):
        lines.append("const IconArt k%sArt[] = {" % kind)
        for name, c, hx, hy in items:
            lines.append('    {"%s", %d, %d, {' % (name, hx, hy))
            lines.append(rows_literal(c) + "}},")
        lines += ["};", "const int k%sArtCount = %d;" % (kind, len(items)), ""]
    lines.append("}  // namespace editor::resources")
    return "\n".join(lines) + "\n"


def png(path, items):
    width = len(items) * (SIZE + 2)
    raw = b""
    for y in range(SIZE):
        row = b"\0"
        for (_, c, _, _) in items:
            for x in range(SIZE):
                argb = PALETTE[c.px[y][x]]
                if argb >> 24 == 0:
                    argb = 0xFFFF00FF
                row += struct.pack("BBB", (argb >> 16) & 255, (argb >> 8) & 255, argb & 255)
            row += b"\xff\x00\xff" * 2
        raw += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, SIZE, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out = Path(argv[1])
    text = source()
    if "--check" in argv:
        if not out.exists() or out.read_text() != text:
            print("%s is not the source make_icons.py makes: run it again" % out)
            return 1
        return 0
    out.write_text(text)
    if "--sheet" in argv:
        icons, cursors = pictures()
        png(argv[argv.index("--sheet") + 1], icons + cursors)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
