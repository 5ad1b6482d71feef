#!/usr/bin/env bash
# Renders every scene of tests/scenes into its golden picture, after a change that is
# meant to change the pictures. Look at them before committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_BUILD_DIR:-$root/build}"
cmake --build "$build" --target vxscene --parallel "$(nproc)" >/dev/null
for scene in "$root"/tests/scenes/*.scene; do
  "$build/bin/vxscene" "$scene" --png "${scene%.scene}.png"
  echo "rendered ${scene%.scene}.png"
done
