#!/usr/bin/env bash
# The suite's distribution made by scripts/make-distribution.sh from this build and
# installed by the installer into a temporary folder: every listed file arrives as
# msexpand expands it, the installed libraries find each other there, the menu entry
# passes desktop-file-validate, and the installed editor exports a picture.
#   distribution_test.sh BUILD INSTALL_DRIVER
# Exits 77 (skipped) when mscompress or desktop-file-validate is missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"
driver="$2"
for tool in mscompress msexpand desktop-file-validate; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/setup.sh): skipped"; exit 77; }
done
# No "." in the folder: the installer refuses it in a folder name.
work="$(mktemp -d "${TMPDIR:-/tmp}/glyphora-dist-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"

"$root/scripts/make-distribution.sh" "$work/dist" "$build"
target="$work/installed"
"$driver" "$work/dist/" "$target"

fail() { echo "FAILED: $*"; exit 1; }
count=0
while IFS=' ' read -r kind source name; do
  name="${name%$'\r'}"
  [ -f "$target/$name" ] || fail "$name was not installed"
  msexpand < "$work/dist/$source" | cmp -s - "$target/$name" || fail "$name differs from msexpand's expansion"
  count=$((count + 1))
done < <(tail -n +2 "$work/dist/D-1.DSK")
[ "$count" -ge 3 ] || fail "only $count files listed"
[ -x "$target/glyphwin" ] || [ ! -e "$target/glyphwin" ] || fail "glyphwin lost its execute permission"
# Whole output first: grep -q leaving early would fail the pipe under pipefail.
libraries="$(ldd "$target/libplatform_qt.so")"
grep -qF "libplatform.so => $target/libplatform.so" <<< "$libraries" ||
  fail "the installed libraries do not find each other"
if [ -x "$target/glyphwin" ]; then
  libraries="$(ldd "$target/glyphwin")"
  grep -qF "libvxcore.so => $target/libvxcore.so" <<< "$libraries" || fail "the installed glyphwin does not find its engine"
fi

entry="$XDG_DATA_HOME/applications/glyphora-glyphwin.desktop"
[ -f "$entry" ] || fail "no menu entry"
grep -qF "Exec=\"$target/glyphwin\" %f" "$entry" || fail "the menu entry does not start the installed editor"
report="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate: $report"

shopt -s nullglob
samples=("$root"/resources/samples/*.gyf)
if [ ! -x "$target/glyphwin" ]; then
  echo "glyphwin is not part of this build yet: its export is not tried"
elif ! grep -rqF -- '--export-png' "$root/editor"; then
  echo "glyphwin has no --export-png yet: its export is not tried"
elif [ ${#samples[@]} -eq 0 ]; then
  echo "no sample document in resources/samples: the installed glyphwin's export is not tried"
else
  sample="${samples[0]}"
  # In a sanitizer build the editor's own tests judge its leaks; here only the export counts.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" QT_QPA_PLATFORM=offscreen \
    timeout 120 "$target/glyphwin" --export-png "$sample" "$work/sample.png" ||
    fail "the installed glyphwin could not export"
  # Debian's Python has Pillow (python3-pil); another python3 on the path may not.
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" -c "from PIL import Image; Image.open('$work/sample.png').verify()" || fail "the export is no PNG"
  echo "installed glyphwin exported $(stat -c %s "$work/sample.png") bytes"
fi
echo "distribution installed: $count files"
