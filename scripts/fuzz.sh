#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one: scripts/fuzz.sh NAME [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?usage: scripts/fuzz.sh NAME [seconds]}"
seconds="${2:-60}"
build="$root/build-fuzz"

"$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DGLYPHORA_FUZZ=ON -DGLYPHORA_SANITIZE=ON \
  -DGLYPHORA_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "$name"
corpus="$build/corpus/$name"
mkdir -p "$corpus"
seeds="$root/tests/fixtures/fuzz/$name"
[ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
# Seeds from elsewhere in the tree or the system: NAME.seeds lists them, a path or a
# pattern a line, relative to the tree's root.
if [ -f "$seeds.seeds" ]; then
  while read -r pattern; do
    (cd "$root" && for f in $pattern; do [ -f "$f" ] && cp -n "$f" "$corpus"/; done) || true
  done <"$seeds.seeds"
fi
"$build/bin/$name" -max_total_time="$seconds" "$corpus"
