#!/usr/bin/env bash
# Makes the suite's distribution folder: scripts/make-distribution.sh OUT [BUILD]
# OUT gets the installer (which runs from there, with the libraries it needs), the
# file list D-1.DSK, README.TXT, and every file to install compressed by mscompress.
# BUILD is a built tree to take the programs from as it is; without it a release build
# is made in build-dist.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: scripts/make-distribution.sh OUT [BUILD]}"

if [ -n "${2:-}" ]; then
  build="$2"
else
  build="$root/build-dist"
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLYPHORA_BENCH=OFF > /dev/null
  targets=(glyphora_install platform platform_qt vxcore)
  known="$(cmake --build "$build" --target help)"
  if grep -qx '\.\.\. glyphwin' <<< "$known"; then targets+=(glyphwin); fi
  cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" > /dev/null
fi

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/suite" --strip > /dev/null

mkdir -p "$out"
# The installer runs from the distribution: it and its libraries stay as they are.
cp "$stage/suite/install" "$stage/suite/libplatform.so" "$stage/suite/libplatform_qt.so" "$out/"
cp "$root/resources/install/README.TXT" "$out/README.TXT"

list="$out/D-1.DSK"
printf 'Glyphora 1.0 distribution\r\n' > "$list"

# add KIND FILE NAME: FILE compressed into OUT as NAME_ and listed for NAME.
add() {
  local kind="$1" file="$2" name="$3"
  cp "$file" "$stage/$name"
  rm -f "$stage/${name}_"
  mscompress "$stage/$name"
  mv "$stage/${name}_" "$out/${name}_"
  if [ -x "$file" ]; then chmod 755 "$out/${name}_"; else chmod 644 "$out/${name}_"; fi
  printf '%s %s_ %s\r\n' "$kind" "$name" "$name" >> "$list"
}

for f in "$stage/suite"/*; do
  name="$(basename "$f")"
  [ "$name" = install ] && continue
  add PROGRAM_FILE "$f" "$name"
done
shopt -s nullglob
for f in "$root"/resources/samples/*.gyf; do add SAMPLE_FILE "$f" "$(basename "$f")"; done
for f in "$root"/resources/colors/*.clr; do add COLOR_FILE "$f" "$(basename "$f")"; done
for f in "$root"/resources/shapes/*.geo; do add SHAPE_FILE "$f" "$(basename "$f")"; done

echo "distribution: $out ($(($(wc -l < "$list") - 1)) files listed)"
