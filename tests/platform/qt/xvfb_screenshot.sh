#!/usr/bin/env bash
# Runs the sample screenshot on a private Xvfb server: xvfb_screenshot.sh TOOL OUTPUT.png
# Exits 77 (skipped) when Xvfb is not installed.
set -euo pipefail
tool="$1"
output="$2"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_start.sh"
rm -f "$output"
"$tool" "$output"
size=$(stat -c %s "$output")
echo "screenshot: $output ($size bytes)"
[ "$size" -gt 1000 ]
