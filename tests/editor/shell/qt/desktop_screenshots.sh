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
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../platform/qt/desktop_session.sh" "$3"

"$glyphwin" > "$work/glyphwin.log" 2>&1 &
program_pid=$!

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
# The first start installs the preview images; the keys are noted once INSTALL has gone.
for _ in $(seq 1 100); do
  grep -qs '^DialogHeightUnits=' "$XDG_CONFIG_HOME/glyphora/GLYPHWIN.INI" && break
  sleep 0.1
done
gone '^Installing'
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
await_program_end
cat "$work/glyphwin.log"
[ -n "$program_status" ] || { echo "glyphwin did not end after File > Exit"; exit 1; }
[ "$program_status" -eq 0 ] || { echo "glyphwin ended with $program_status"; exit 1; }
echo "glyphwin ended with 0"

# The sample at Full Page in PreView, against the panes rendered headless.
sample="$here/../../../../resources/samples/welcome.gyf"
"$glyphwin" "$sample" > "$work/glyphwin.log" 2>&1 &
program_pid=$!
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
kill "$program_pid" 2> /dev/null || true
wait "$program_pid" 2> /dev/null || true
[ "$compared" -eq 0 ] || { echo "the screenshot's panes differ from the headless renderings"; exit 1; }
