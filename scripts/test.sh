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
  # Leak checks stay on for every test, and only what system libraries never free is suppressed, by
  # library name (scripts/leak-suppressions.txt). The GL driver is unloaded before the leak check,
  # which would leave its blocks with no library to name, so it is loaded from the start and stays
  # (the sanitizer's own library then need not come first).
  gl_driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" LD_PRELOAD="$gl_driver" run_ctest
else
  run_ctest
fi
scripts/format-check.sh
scripts/fuzz.sh
"$build"/sniper --check
# Every asset file keeps the formatter's text form; the check lists any it would change.
"$build"/sniper_format --check assets
