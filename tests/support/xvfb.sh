# Sourced by the scripts that need a real X server: start_xvfb starts a private Xvfb on
# a free display, exports DISPLAY and stops the server when the script exits. It exits
# 77 (skipped) when Xvfb is not installed.
start_xvfb() {
  if ! command -v Xvfb > /dev/null; then
    echo "Xvfb is not installed (scripts/setup.sh installs it): skipped"
    exit 77
  fi
  local display=""
  for n in $(seq 90 130); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display"; exit 1; }
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_server=$!
  trap 'kill "$xvfb_server" 2> /dev/null || true; wait "$xvfb_server" 2> /dev/null || true' EXIT
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  export DISPLAY="$display" QT_QPA_PLATFORM=xcb
}
