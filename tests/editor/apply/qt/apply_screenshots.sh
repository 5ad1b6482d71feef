#!/usr/bin/env bash
# Starts apply_desktop on a private Xvfb server with no settings file, so that INSTALL
# runs first: shoots it once its samples are drawn (held up for that until clicked),
# clicks it away, shoots APPLY with its previews, then leaves it by a click on Cancel,
# which must end the program with 0.
#   apply_screenshots.sh APPLY_DESKTOP OUTDIR
# Exits 77 (skipped) when Xvfb, xdotool or Pillow is missing.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../platform/qt/desktop_session.sh" "$2"
rm -f "$outdir/install.png" "$outdir/apply.png"

GLYPHORA_HOLD_INSTALL=1 "$program" > "$work/apply.log" 2>&1 &
program_pid=$!

install=$(window '^Installing Effects$') || { cat "$work/apply.log"; exit 1; }
shoot install.png
# Below the sample rectangles, at (8, 134) dialog units, two pixels a unit.
click "$install" 16 268
gone '^Installing Effects$'

apply=$(window '^Apply Effect$') || { cat "$work/apply.log"; exit 1; }
shoot apply.png
# Cancel sits at (180, 117) dialog units, 37 × 12.
click "$apply" 396 246
await_program_end
cat "$work/apply.log"
[ "$program_status" = 0 ] || { echo "apply_desktop ended with '${program_status:-nothing}'"; exit 1; }
"$python" - "$outdir/install.png" "$outdir/apply.png" <<'PY'
import sys
from PIL import Image
for name in sys.argv[1:]:
    colours = len(set(Image.open(name).convert("RGB").getdata()))
    print(name, "colours:", colours)
    if colours <= 20:
        sys.exit(1)
PY
