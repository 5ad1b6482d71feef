#!/usr/bin/env python3
"""Makes the sample documents that scripts/run.sh opens in the editor.

    make_samples.py DIR            write them into DIR
    make_samples.py DIR --check    fail unless the documents in DIR are the ones made here

The documents are built with tests/tools/gyf.py, the independent document writer.
"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "tools"))
import gyf  # noqa: E402
import block_defaults  # noqa: E402


def filled(obj, rgb, stroke_rgb=(0, 0, 0), width=1.0):
    obj.fill = gyf.solid_fill(rgb)
    obj.stroke = gyf.single_stroke(width, stroke_rgb)
    return obj


def closed(points, rgb, stroke_rgb=(0, 0, 0), width=1.0):
    segments = [gyf.Segment(gyf.MOVETO, points[0])]
    segments += [gyf.Segment(gyf.LINETO, p) for p in points[1:]]
    segments.append(gyf.Segment(gyf.CLOSEPATH))
    obj = gyf.Obj(gyf.Path(gyf.PLAIN, segments), stroke_type=1, fill_type=1)
    return filled(obj, rgb, stroke_rgb, width)


def star(cx, cy, outer, inner, points=5):
    corners = []
    for i in range(2 * points):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 2 + i * math.pi / points
        corners.append((round(cx + radius * math.cos(angle), 3), round(cy + radius * math.sin(angle), 3)))
    return corners


def wave(x, y, length, height, width, rgb):
    segments = [gyf.Segment(gyf.MOVETO, (x, y))]
    step = length / 4
    for i in range(4):
        up = height if i % 2 == 0 else -height
        x0 = x + i * step
        segments.append(gyf.Segment(gyf.CURVETO, (x0 + step / 3, y + up), (x0 + 2 * step / 3, y + up), (x0 + step, y)))
    return gyf.Obj(gyf.Path(gyf.PLAIN, segments), stroke_type=1, stroke=gyf.single_stroke(width, rgb))


def welcome():
    objects = [
        filled(gyf.square(60, 380, 200, 160), (255, 214, 0), width=4.0),
        filled(gyf.square(300, 380, 200, 160), (0, 153, 204), width=4.0),
        filled(gyf.square(540, 380, 190, 160), (204, 51, 102), width=4.0),
        closed(star(160, 200, 120, 50), (255, 120, 0), width=3.0),
        closed([(330, 80), (480, 80), (560, 200), (405, 320), (250, 200)], (80, 180, 80), (0, 80, 0), 6.0),
        wave(560, 240, 180, 60, 8.0, (120, 0, 200)),
        wave(560, 120, 180, 40, 2.0, (0, 0, 0)),
        gyf.line(40, 40, 752, 40),
    ]
    return gyf.Document(objects)


def with_defaults(obj, fill=0, stroke=0, overrides=()):
    """The object with a fill and a stroke type at their defaults (RGB on 0..255), then
    the given (family, offset, field) changes."""
    blocks = {}
    for family, code, table in (("fill", fill, block_defaults.FILLS), ("stroke", stroke, block_defaults.STROKES)):
        if code:
            size, fields = table[code]
            fields = dict(fields)
            fields.update({offset: field for fam, offset, field in overrides if fam == family})
            blocks[family] = bytes.fromhex(block_defaults.block(size, fields))
    obj.fill_type, obj.fill = fill, blocks.get("fill", b"")
    obj.stroke_type, obj.stroke = stroke, blocks.get("stroke", b"")
    return obj


def circle(cx, cy, r):
    k = r * 0.5523
    segments = [gyf.Segment(gyf.MOVETO, (cx + r, cy)),
                gyf.Segment(gyf.CURVETO, (cx + r, cy + k), (cx + k, cy + r), (cx, cy + r)),
                gyf.Segment(gyf.CURVETO, (cx - k, cy + r), (cx - r, cy + k), (cx - r, cy)),
                gyf.Segment(gyf.CURVETO, (cx - r, cy - k), (cx - k, cy - r), (cx, cy - r)),
                gyf.Segment(gyf.CURVETO, (cx + k, cy - r), (cx + r, cy - k), (cx + r, cy)),
                gyf.Segment(gyf.CLOSEPATH)]
    return gyf.Obj(gyf.Path(gyf.PLAIN, segments))


def gradients():
    """The graded fills and the strokes, one object each."""
    C, W = block_defaults.C, block_defaults.W
    red = (0.3, (1, 0, 0), (0, 1, 1, 0))
    objects = [
        with_defaults(gyf.square(40, 380, 200, 160), fill=2, stroke=1),
        with_defaults(gyf.square(290, 380, 200, 160), fill=3, stroke=1, overrides=[("fill", 60, W(12))]),
        with_defaults(gyf.square(540, 380, 200, 160), fill=4, stroke=1, overrides=[("fill", 30, C(red))]),
        with_defaults(gyf.square(40, 170, 200, 160), fill=5, stroke=1),
        with_defaults(closed(star(390, 250, 90, 40), (0, 0, 0)), fill=6, stroke=2),
        with_defaults(circle(640, 250, 70), stroke=3, overrides=[("stroke", 42, C(red))]),
        with_defaults(gyf.square(300, 60, 440, 60), stroke=4),
    ]
    return gyf.Document(objects)


SAMPLES = {"welcome.gyf": welcome, "gradients.gyf": gradients}


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--check"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = Path(argv[1])
    stale = []
    for name, make in SAMPLES.items():
        data = gyf.write(make())
        target = folder / name
        if len(argv) == 3:
            if not target.exists() or target.read_bytes() != data:
                stale.append(name)
        else:
            target.write_bytes(data)
    if stale:
        print("not current (run resources/samples/make_samples.py resources/samples):", " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
