#!/usr/bin/env bash
# Runs the sample screenshot on a private Xvfb server: xvfb_screenshot.sh TOOL OUTPUT.png
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
tool="$1"
output="$2"
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed (scripts/setup.sh installs it): screenshot skipped"
  exit 77
fi
display=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null || true; wait "$server" 2> /dev/null || true' EXIT
for _ in $(seq 1 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
rm -f "$output"
DISPLAY="$display" QT_QPA_PLATFORM=xcb "$tool" "$output"
size=$(stat -c %s "$output")
echo "screenshot: $output ($size bytes)"
[ "$size" -gt 1000 ]
