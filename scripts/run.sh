#!/usr/bin/env bash
# Sets up, builds, and renders the sample scenes with vxscene, as PNG pictures of the
# device rendering and as EPS files.
#   GLYPHORA_OUT   where the pictures go (default: out/ in the checkout)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_BUILD_DIR:-$root/build}"
out="${GLYPHORA_OUT:-$root/out}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target vxscene

mkdir -p "$out"
for scene in "$root"/tests/scenes/*.scene; do
  name="$(basename "$scene" .scene)"
  "$build/bin/vxscene" "$scene" --png "$out/$name.png" --eps "$out/$name.eps"
  echo "$out/$name.png  $out/$name.eps"
done
echo "The sample scenes are rendered in $out (the scene files are in tests/scenes)."
