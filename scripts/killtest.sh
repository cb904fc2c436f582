#!/usr/bin/env bash
# Kills the game at random moments of real play, level plays and the menus' purchases and claims alike
# (after killing it before every file-changing call of each), and checks every profile it leaves behind;
# prints the figures and fails on a torn, unbalanced or refused one.
# Usage: scripts/killtest.sh [KILLS] [SEED]   (default 1000 kills of each kind of play, seed 1)
# BUILD_DIR picks the build directory (default build), JOBS the parallel trials (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-1}
build=${BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || bash scripts/setup.sh "$build"
cmake --build "$build" --target sniper_killtest
exec "$build/sniper_killtest" --kills "$kills" --economy-kills "$kills" --seed "$seed" --jobs "${JOBS:-4}"
