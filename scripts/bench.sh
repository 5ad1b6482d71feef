#!/usr/bin/env bash
# Runs one benchmark in a release build: scripts/bench.sh NAME [benchmark options]
# The benchmark prints its table and ends with the line "NAME: <figure> <unit>".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?usage: scripts/bench.sh NAME [options]}"
shift
build="$root/build-bench"

"$root/scripts/setup.sh"
# The export benchmark's peer, which nothing else needs.
if [ "$name" = export ] && ! command -v inkscape > /dev/null; then
  echo "bench: installing inkscape"
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends inkscape
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "bench_$name"
"$build/bin/bench_$name" "$@"
