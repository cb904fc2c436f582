#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game
# (--headless with --input or --quit-after runs it without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/sniper "$@"
