#!/usr/bin/env bash
# Sets up, builds and runs every test, then validates the shipped assets.
# With --sanitize the suite runs in an address/undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
args=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  args=(-DSNIPER_SANITIZE=ON -DSNIPER_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
scripts/setup.sh "$build" "${args[@]}"
# The window tests need a display; without one they run on a virtual one.
if [ -n "${DISPLAY:-}" ]; then
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
else
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
fi
"$build"/sniper --check
