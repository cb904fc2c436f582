#!/usr/bin/env bash
# Peak resident memory of a window run of the first level played by the bot, in
# MiB, under a virtual display. Usage: bench/window_memory.sh [build dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
game="$build/sniper"
[[ -x $game ]] || { echo "no game at $game; build it first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package: time)" >&2; exit 1; }
# A profile of its own, so the bot's earnings never land in the player's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for ((i = 1; i <= runs; ++i)); do
    rm -f "$scratch"/profile.db*
    report=$(xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -v "$game" --profile "$scratch/profile.db" \
        --scene "Kill 2 Gangster On RoofTop" --bot --seed 1 --quit-after 20 2>&1 >/dev/null)
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
    [[ -n $kb ]] || { echo "run $i: no figure from /usr/bin/time" >&2; exit 1; }
    awk -v kb="$kb" -v i="$i" 'BEGIN { printf "run %d: peak %.1f MiB\n", i, kb / 1024 }'
done
