#!/usr/bin/env bash
# The one test command: installs what is missing, builds and runs every test.
#   GLYPHORA_BUILD_DIR   build folder (default build)
#   GLYPHORA_CMAKE_ARGS  extra configure arguments (for example -DGLYPHORA_SANITIZE=ON)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" ${GLYPHORA_CMAKE_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
