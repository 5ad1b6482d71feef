# Sourced by the screenshot scripts: starts a private Xvfb server on a free display,
# exports DISPLAY and stops the server when the script exits. Exits 77 (skipped) when
# Xvfb is not installed.
if ! command -v Xvfb > /dev/null; then
  echo "Xvfb is not installed (scripts/setup.sh installs it): screenshot skipped"
  exit 77
fi
# The server picks a free display itself and writes its number once it listens, so that
# servers started at the same moment never race for one display.
xvfb_number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$xvfb_number_file" > /dev/null 2>&1 &
xvfb_server=$!
trap 'kill "$xvfb_server" 2> /dev/null || true; wait "$xvfb_server" 2> /dev/null || true' EXIT
xvfb_number=""
for _ in $(seq 1 100); do
  # The line is whole once its newline is there.
  if [ "$(wc -l < "$xvfb_number_file")" -ge 1 ]; then xvfb_number="$(tr -dc 0-9 < "$xvfb_number_file")"; break; fi
  sleep 0.1
done
rm -f "$xvfb_number_file"
[ -n "$xvfb_number" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$xvfb_number" QT_QPA_PLATFORM=xcb
