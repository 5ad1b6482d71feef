#!/usr/bin/env python3
"""glyphwin --export-png on a document written by gyf.py, the picture read by Pillow.

Usage: export_png_pillow.py GLYPHWIN. Exits 77 (skipped) without Pillow."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import gyf  # noqa: E402

try:
    from PIL import Image
except ImportError:
    print("Pillow (python3-pil) is not installed: the check is skipped")
    sys.exit(77)


def main(glyphwin):
    # A portrait page of 200 x 100 points: a blue square with a black outline, a line.
    square, line = gyf.square(20, 20, 60, 50), gyf.line(100, 10, 190, 90)
    square.stroke = line.stroke = gyf.single_stroke(4.0)
    doc = gyf.Document([square, line], orientation=1, page_x=200, page_y=100)
    with tempfile.TemporaryDirectory() as folder:
        document, picture = os.path.join(folder, "doc.gyf"), os.path.join(folder, "doc.png")
        with open(document, "wb") as out:
            out.write(gyf.write(doc))
        run = subprocess.run([glyphwin, "--export-png", document, picture, "--dpi", "144"], capture_output=True, text=True)
        assert run.returncode == 0 and run.stderr == "", (run.returncode, run.stderr)
        image = Image.open(picture).convert("RGB")
        assert image.size == (400, 200), image.size
        at = lambda x, y: image.getpixel((round(x * 2), round((100 - y) * 2) - 1))
        assert at(50, 45) == (0, 0, 255), at(50, 45)        # inside the square
        assert at(20, 45) == (0, 0, 0), at(20, 45)          # its outline
        assert at(145, 50) == (0, 0, 0), at(145, 50)        # on the line
        assert at(150, 20) == (255, 255, 255), at(150, 20)  # beside it
        assert at(5, 95) == (255, 255, 255), at(5, 95)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
