#!/usr/bin/env bash
# Renders the editor's pixel fixtures (tests/fixtures/editor) into their golden
# pictures again, after a change that is meant to change them. Look at them before
# committing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GLYPHORA_BUILD_DIR:-$root/build}"
cmake --build "$build" --target editor_render_tests editor_fill_tests --parallel "$(nproc)" >/dev/null
GLYPHORA_UPDATE_GOLDENS=1 "$build/bin/editor_render_tests" --gtest_filter='ObjectPixels.EveryFixturePage*'
GLYPHORA_UPDATE_GOLDENS=1 "$build/bin/editor_fill_tests" --gtest_filter='GradientPixels.*'
git -C "$root" status --short tests/fixtures/editor
