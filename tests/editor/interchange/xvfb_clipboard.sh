#!/usr/bin/env bash
# The bitmap export to the clipboard on a real X server: xclip must offer the page as
# PNG and as BMP, and Pillow must read both as the same picture of the page.
# xvfb_clipboard.sh CLIPBOARD_EXPORT PYTHON. Exits 77 (skipped) without Xvfb or xclip.
set -euo pipefail
program="$1"
python="$2"
if ! command -v xclip > /dev/null; then
  echo "xclip is not installed (scripts/setup.sh installs it): skipped"
  exit 77
fi
if ! "$python" -c 'import PIL' 2> /dev/null; then
  echo "Pillow (python3-pil) is not installed: skipped"
  exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/../../platform/qt/xvfb_start.sh"
work=$(mktemp -d)
trap 'touch "$work/done"; kill "$xvfb_server" 2> /dev/null || true; rm -rf "$work"' EXIT
"$program" "$work/ready" "$work/done" &
owner=$!
for _ in $(seq 1 100); do
  [ -e "$work/ready" ] && break
  kill -0 "$owner" 2> /dev/null || { echo "clipboard_export ended early"; exit 1; }
  sleep 0.1
done
[ -e "$work/ready" ] || { echo "the bitmap never reached the clipboard"; exit 1; }
sleep 0.5
targets=$(xclip -selection clipboard -t TARGETS -o)
echo "targets: $(echo $targets)"
grep -qx 'image/png' <<< "$targets" || { echo "no image/png offered"; exit 1; }
grep -qx 'image/bmp' <<< "$targets" || { echo "no image/bmp offered"; exit 1; }
xclip -selection clipboard -t image/png -o > "$work/page.png"
xclip -selection clipboard -t image/bmp -o > "$work/page.bmp"
touch "$work/done"
wait "$owner"
"$python" - "$work/page.png" "$work/page.bmp" << 'PY'
import sys
from PIL import Image
png, bmp = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
assert png.size == (160, 120), png.size
assert bmp.size == png.size, bmp.size
assert list(png.getdata()) == list(bmp.getdata()), "PNG and BMP differ"
assert png.getpixel((80, 59)) == (0, 153, 51), png.getpixel((80, 59))   # the circle's fill
assert png.getpixel((150, 9)) == (255, 255, 255), png.getpixel((150, 9))
print("clipboard: one page, as PNG and BMP")
PY
