#!/usr/bin/env bash
# Sets up, builds and runs every test, checks the sources' formatting, fuzzes the loaders, then
# validates the shipped assets.
# With --sanitize the suite runs in an address/undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
preset=default
sanitize=false
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=true
  build=build-sanitize
  preset=sanitize
fi
scripts/setup.sh --preset "$preset"

# The window tests need a display; without one they run on a virtual one.
display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi
}
run_ctest() { display ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"; }

if $sanitize; then
  # The GL, audio and D-Bus client libraries leak at exit; leak checks stay on for everything else.
  window_tests='^(Desktop|WidgetDrawing|AudioDevice|DiskAudio|CameraView|SurfaceTextures|RealXEvents)'
  run_ctest -E "$window_tests"
  ASAN_OPTIONS=detect_leaks=0 run_ctest -R "$window_tests"
else
  run_ctest
fi
scripts/format-check.sh
scripts/fuzz.sh
"$build"/sniper --check
# Every asset file keeps the formatter's text form; the check lists any it would change.
"$build"/sniper_format --check assets
