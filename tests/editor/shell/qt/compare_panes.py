#!/usr/bin/env python3
"""Compares the panes of a screenshot of the editor with their headless renderings.

    compare_panes.py origin SHOT.png TOOL_BAR.png
        prints "X Y", where the tool bar's first cell (the pressed Arrow) stands in the
        screenshot: the main window's client origin
    compare_panes.py compare SHOT.png PANES_DIR POSITIONS.txt X Y
        every pane NAME of POSITIONS.txt ("NAME X Y WIDTH HEIGHT", client coordinates)
        cut from the screenshot at the client origin X, Y must equal PANES_DIR/NAME.png
"""

import sys

from PIL import Image

CELL = 32


def rgb(path):
    return Image.open(path).convert("RGB")


def origin(shot_path, tool_bar_path):
    shot, cell = rgb(shot_path), rgb(tool_bar_path).crop((0, 0, CELL, CELL))
    rows = [cell.crop((0, y, CELL, y + 1)).tobytes() for y in range(CELL)]
    width = shot.width
    data = shot.tobytes()
    stride = width * 3
    for y in range(shot.height - CELL + 1):
        line = data[y * stride:(y + 1) * stride]
        start = line.find(rows[0])
        while start >= 0:
            if start % 3 == 0:
                x = start // 3
                if all(data[(y + k) * stride + x * 3:(y + k) * stride + (x + CELL) * 3] == rows[k] for k in range(CELL)):
                    print(x, y)
                    return 0
            start = line.find(rows[0], start + 1)
    print("the tool bar's first cell is nowhere in the screenshot", file=sys.stderr)
    return 1


def compare(shot_path, panes_dir, positions_path, x0, y0):
    shot = rgb(shot_path)
    failed = 0
    for line in open(positions_path):
        name, x, y, w, h = line.split()
        x, y, w, h = int(x) + x0, int(y) + y0, int(w), int(h)
        ours = rgb("%s/%s.png" % (panes_dir, name))
        cut = shot.crop((x, y, x + w, y + h))
        if cut.size != ours.size or cut.tobytes() != ours.tobytes():
            differ = sum(1 for a, b in zip(cut.getdata(), ours.getdata()) if a != b)
            cut.save("%s/%s.screen.png" % (panes_dir, name))
            print("%s: %d of %d pixels differ from the headless rendering (kept in %s)" % (name, differ, w * h, panes_dir))
            failed += 1
        else:
            print("%s: %d x %d at %d, %d equals the headless rendering" % (name, w, h, x, y))
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "origin":
        return origin(argv[2], argv[3])
    if len(argv) == 7 and argv[1] == "compare":
        return compare(argv[2], argv[3], argv[4], int(argv[5]), int(argv[6]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
