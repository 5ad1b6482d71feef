#!/usr/bin/env bash
# Starts glyphwin on a private Xvfb server and drives it as a user does, through
# xdotool: shoots the main window, opens Help > About and Page Setup from the menus and
# shoots them, closes each once by a click and once by a key typed at the keyboard's
# focus (Return, Escape: no window manager hands it to the dialog), then leaves through
# File > Exit, which must end the program with 0. Then opens the sample document, puts it
# in PreView and checks that the canvas, the rulers and the tool bar cut from the
# screenshot equal the panes rendered headless by PANES at the same size.
#   desktop_screenshots.sh GLYPHWIN PANES OUTDIR
# Exits 77 (skipped) when Xvfb, xdotool or Pillow is missing.
set -euo pipefail
glyphwin="$1"
panes="$2"
outdir="$3"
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

"$glyphwin" > "$work/glyphwin.log" 2>&1 &
editor=$!
trap 'kill "$editor" 2> /dev/null || true; kill "$xvfb_server" 2> /dev/null || true; rm -rf "$work"' EXIT

# The first shown window whose title matches $1, waited for up to ten seconds.
window() {
  for _ in $(seq 1 100); do
    local id
    id=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  return 1
}

# Waits up to ten seconds for the shown window $1 to go.
gone() {
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "window \"$1\" stayed" >&2
  return 1
}

shoot() {
  sleep 0.5
  "$python" -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$DISPLAY').save('$outdir/$1')"
  echo "screenshot: $outdir/$1"
}

# A click at a point of the window's client area.
click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
  sleep 0.3
}

# Keys typed into the window: the menus' mnemonics.
keys() {
  local id="$1"
  shift
  xdotool windowfocus --sync "$id"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

main=$(window '^Glyphora - \(none\)$')
shoot glyphwin_main.png

keys "$main" alt+h a
about=$(window '^About Glyphora$')
shoot glyphwin_about.png
click "$about" 180 122  # OK
gone '^About Glyphora$'

keys "$main" alt+f g
setup=$(window '^Page Setup$')
shoot glyphwin_page_setup.png
click "$setup" 644 290  # Cancel
gone '^Page Setup$'

# Keys typed at whatever window has the keyboard, as a user types them.
typed() {
  xdotool key "$1"
  sleep 0.3
}

keys "$main" alt+h a
window '^About Glyphora$' > /dev/null
typed Return
gone '^About Glyphora$'

keys "$main" alt+f g
window '^Page Setup$' > /dev/null
typed Escape
gone '^Page Setup$'

keys "$main" alt+f x
for _ in $(seq 1 100); do
  kill -0 "$editor" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$editor" 2> /dev/null; then
  echo "glyphwin did not end after File > Exit"
  exit 1
fi
status=0
wait "$editor" || status=$?
cat "$work/glyphwin.log"
[ "$status" -eq 0 ] || { echo "glyphwin ended with $status"; exit 1; }
echo "glyphwin ended with 0"

# The sample at Full Page in PreView, against the panes rendered headless.
sample="$here/../../../../resources/samples/welcome.gyf"
"$glyphwin" "$sample" > "$work/glyphwin.log" 2>&1 &
editor=$!
main=$(window '^Glyphora - ')
keys "$main" alt+v v
shoot glyphwin_canvas.png
mkdir -p "$work/first" "$work/panes"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
dpi=96  # Qt's logical resolution on X without an Xft.dpi setting, as on this private server
"$panes" "$sample" 800 600 "$screen_w" "$screen_h" "$dpi" "$work/first" > /dev/null
read -r x0 y0 < <("$python" "$here/compare_panes.py" origin "$outdir/glyphwin_canvas.png" "$work/first/tool_bar.png")
eval "$(xdotool getwindowgeometry --shell "$main")"
"$panes" "$sample" $((X + WIDTH - x0)) $((Y + HEIGHT - y0)) "$screen_w" "$screen_h" "$dpi" "$work/panes" \
  > "$work/panes/positions.txt"
compared=0
"$python" "$here/compare_panes.py" compare "$outdir/glyphwin_canvas.png" "$work/panes" "$work/panes/positions.txt" "$x0" "$y0" || compared=$?
[ "$compared" -eq 0 ] || cp "$work/panes/"*.png "$outdir/"
kill "$editor" 2> /dev/null || true
wait "$editor" 2> /dev/null || true
[ "$compared" -eq 0 ] || { echo "the screenshot's panes differ from the headless renderings"; exit 1; }
