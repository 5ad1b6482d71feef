#!/usr/bin/env bash
# Sets up, builds and starts the editor on the desktop with a sample document. Under
# CI=true, or with no display to show it on, it renders the sample scenes headless
# instead, as PNG pictures of the device rendering and as EPS files.
#   GLYPHORA_OUT   where the headless pictures go (default: out/ in the checkout)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_BUILD_DIR:-$root/build}"
out="${GLYPHORA_OUT:-$root/out}"
sample="$root/resources/samples/welcome.gyf"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" >/dev/null

if [ "${CI:-}" != true ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" --parallel "$(nproc)" --target glyphwin
  echo "Starting glyphwin with $sample"
  exec "$build/bin/glyphwin" "$sample"
fi

cmake --build "$build" --parallel "$(nproc)" --target vxscene
mkdir -p "$out"
for scene in "$root"/tests/scenes/*.scene; do
  name="$(basename "$scene" .scene)"
  "$build/bin/vxscene" "$scene" --png "$out/$name.png" --eps "$out/$name.eps"
  echo "$out/$name.png  $out/$name.eps"
done
echo "Headless (CI=true or no display): the sample scenes are rendered in $out (the scene files are in tests/scenes)."
