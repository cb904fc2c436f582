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
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
"$build"/sniper --check
