#!/usr/bin/env bash
# Starts glyphwin on a private Xvfb server with an empty document and draws on its
# canvas as a user does, through xdotool: a line, a circle and a Square, each tool picked
# on the tool bar and dragged with the mouse. Shoots the window, saves through
# File > Save and reads the saved document back with the independent reader
# tests/tools/gyf.py: three objects with the shapes' segments.
#   draw_screenshot.sh GLYPHWIN OUTDIR
# Exits 77 (skipped) when Xvfb, xdotool or Pillow is missing.
set -euo pipefail
glyphwin="$1"
outdir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$here/../../../.."
source "$root/tests/platform/qt/desktop_session.sh" "$outdir"
export PYTHONPATH="$root/tests/tools"
document="$work/drawing.gyf"
"$python" -c "import gyf; open('$document', 'wb').write(gyf.write(gyf.Document()))"

"$glyphwin" "$document" > "$work/glyphwin.log" 2>&1 &
program_pid=$!

keys() {
  xdotool windowfocus --sync "$main"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

# Clicks tool $1's button (a column of 32-pixel cells below the menu bar) and drags from
# ($2, $3) to ($4, $5) in eight steps, in the window's coordinates.
drag() {
  xdotool mousemove --sync --window "$main" 17 $((35 + 32 * $1)) click 1
  sleep 0.3
  xdotool mousemove --sync --window "$main" "$2" "$3" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync --window "$main" $(($2 + ($4 - $2) * step / 8)) $(($3 + ($5 - $3) * step / 8))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

main=$(window '^Glyphora - ')
sleep 0.5
keys alt+v v  # PreView: an opened document shows in WYSIWYG, where the canvas draws nothing
drag 1 250 200 420 260
drag 5 560 300 620 300
drag 3 250 330 400 440
shoot glyphwin_tools.png

before=$(stat -c %Y.%s "$document")
keys alt+f s
for _ in $(seq 1 50); do
  [ "$(stat -c %Y.%s "$document")" != "$before" ] && break
  sleep 0.1
done
kill "$program_pid" 2> /dev/null || true
wait "$program_pid" 2> /dev/null || true

"$python" - "$document" <<'PY'
import sys
import gyf

doc = gyf.read(open(sys.argv[1], "rb").read())
kinds = [[s.kind for s in o.path.segments] for o in doc.objects]
print("objects:", kinds)
assert kinds == [[0, 1], [0, 2, 2, 2, 2, 3], [0, 1, 1, 1, 3]], kinds
line, circle, square = (o.path for o in doc.objects)
(x1, y1), (x2, y2) = line.segments[0].p1, line.segments[1].p1
assert x2 > x1 and y2 < y1, "the line runs right and down the page"
assert circle.kind == gyf.PLAIN and square.kind == gyf.SQUARE
assert square.frame.width > 0 and square.frame.height > 0
assert square.segments[0].p1 == square.frame.origin, "A is the frame's origin"
assert all(o.stroke_type == 1 and o.fill_type == 0 and o.effect_type == 0 for o in doc.objects)
print("the saved drawing reads back: a line, a circle of six segments and a Square")
PY
