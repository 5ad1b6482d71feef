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


SAMPLES = {"welcome.gyf": welcome}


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
