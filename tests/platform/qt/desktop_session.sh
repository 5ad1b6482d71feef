# Sourced by the scripts that drive a program on the desktop through xdotool:
#   source desktop_session.sh OUTDIR
# Skips (exit 77) when xdotool, Pillow or Xvfb is missing; starts the private Xvfb
# server; gives the program a private work folder for its settings, data and temporary
# files; makes OUTDIR. The script keeps its program's process id in $program_pid, which
# is stopped, with the server, when the script exits. $python is a Python with Pillow.
command -v xdotool > /dev/null || { echo "xdotool is not installed (scripts/setup.sh installs it): skipped"; exit 77; }
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'from PIL import ImageGrab' 2> /dev/null; then python="$candidate"; break; fi
done
[ -n "$python" ] || { echo "Pillow is not installed (scripts/setup.sh installs it): skipped"; exit 77; }
qt_tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$qt_tools/xvfb_start.sh"

outdir="$1"
work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="suppressions=$qt_tools/lsan.supp"
mkdir -p "$outdir"
program_pid=""
trap 'kill $program_pid 2> /dev/null || true; kill "$xvfb_server" 2> /dev/null || true; rm -rf "$work"' EXIT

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

# The whole screen saved as OUTDIR/$1, once what was just shown has been drawn.
shoot() {
  sleep 0.8
  "$python" -c "from PIL import ImageGrab; ImageGrab.grab(xdisplay='$DISPLAY').save('$outdir/$1')"
  echo "screenshot: $outdir/$1"
}

# A click at a point of the window's client area.
click() {
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
  sleep 0.3
}

# Waits up to ten seconds for the program to end; its exit status in $program_status,
# which is empty when it did not end.
await_program_end() {
  program_status=""
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2> /dev/null && return 0
  program_status=0
  wait "$program_pid" || program_status=$?
}
