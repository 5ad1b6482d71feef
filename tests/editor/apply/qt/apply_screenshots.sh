#!/usr/bin/env bash
# Starts apply_desktop on a private Xvfb server with no settings file, so that INSTALL
# runs first; shoots APPLY with its previews, then leaves it by a click on Cancel, which
# must end the program with 0.
#   apply_screenshots.sh APPLY_DESKTOP OUTDIR
# Exits 77 (skipped) when Xvfb, xdotool or Pillow is missing.
set -euo pipefail
program="$1"
outdir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
qt_tools="$here/../../../platform/qt"

command -v xdotool > /dev/null || { echo "xdotool is not installed (scripts/setup.sh installs it): skipped"; exit 77; }
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'from PIL import ImageGrab' 2> /dev/null; then python="$candidate"; break; fi
done
[ -n "$python" ] || { echo "Pillow is not installed (scripts/setup.sh installs it): skipped"; exit 77; }
source "$qt_tools/xvfb_start.sh"

work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="suppressions=$qt_tools/lsan.supp"
mkdir -p "$outdir"
rm -f "$outdir/apply.png"


"$program" > "$work/apply.log" 2>&1 &
tool=$!
trap 'kill "$tool" 2> /dev/null || true; kill "$xvfb_server" 2> /dev/null || true; rm -rf "$work"' EXIT

apply=""
for _ in $(seq 1 200); do
  apply=$(xdotool search --onlyvisible --name '^Apply Effect$' 2> /dev/null | head -1 || true)
  [ -n "$apply" ] && break
  sleep 0.1
done
[ -n "$apply" ] || { echo "APPLY did not show"; cat "$work/apply.log"; exit 1; }
sleep 0.8
"$python" -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$DISPLAY').save('$outdir/apply.png')"
echo "screenshot: $outdir/apply.png"

# Cancel sits at (180, 117) dialog units, 37 × 12, two pixels a unit.
xdotool mousemove --sync --window "$apply" 396 246 click 1
for _ in $(seq 1 100); do
  kill -0 "$tool" 2> /dev/null || break
  sleep 0.1
done
set +e
wait "$tool"
code=$?
set -e
cat "$work/apply.log"
[ "$code" -eq 0 ] || { echo "apply_desktop ended with $code"; exit 1; }
"$python" - "$outdir/apply.png" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
colours = len(set(im.getdata()))
print("apply.png colours:", colours)
sys.exit(0 if colours > 20 else 1)
PY
