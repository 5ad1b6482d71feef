# Sourced by the screenshot scripts: starts a private Xvfb server on a free display,
# exports DISPLAY and stops the server when the script exits. Exits 77 (skipped) when
# Xvfb is not installed.
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed (scripts/setup.sh installs it): screenshot skipped"
  exit 77
fi
xvfb_display=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then xvfb_display=":$n"; break; fi
done
[ -n "$xvfb_display" ] || { echo "no free X display"; exit 1; }
Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_server=$!
trap 'kill "$xvfb_server" 2> /dev/null || true; wait "$xvfb_server" 2> /dev/null || true' EXIT
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${xvfb_display#:}" ] && break
  sleep 0.1
done
export DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb
