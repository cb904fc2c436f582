#!/usr/bin/env bash
# Start of the program to its first played frame in a 1280x720 window under a virtual display, for each
# scene of the build order (the menus and the levels), with the load's own time and its longest frame, min and median over the runs in seconds, as the
# game's --timings reports them; then the same on a first start's empty caches. Usage:
# bench/window_load.sh [build dir] [runs]; pinned for steady figures: taskset -c 6,7 bench/window_load.sh
set -euo pipefail
build=${1:-build}
runs=${2:-5}
game="$build/sniper"
order="$(dirname "$0")/../assets/build.json"
[[ -x $game ]] || { echo "no game at $game; build it first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
# A profile of its own, so the runs never touch the player's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# min and median of the numbers on standard input, one a line
summary() {
    sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) exit 1
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "min %.3f s, median %.3f s", v[1], m }'
}

# One run of the scene, the timing lines of its own load added to $scratch/lines: the start screen goes
# on to the hub by itself, and that second load is the hub's to report.
run() {
    rm -f "$scratch"/profile.db*
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --profile "$scratch/profile.db" --scene "$1" \
        --quit-after 0.5 --timings 2>&1 >/dev/null | grep '^timing: ' |
        awk 'done { next } { print } /^timing: longest load frame/ { done = 1 }' >>"$scratch/lines" || true
}

report() {
    for what in "first frame" "load" "longest load frame"; do
        figures=$(sed -n "s/^timing: $what \([0-9.]*\) s$/\1/p" "$scratch/lines")
        [[ -n $figures ]] || { echo "$1: the game printed no 'timing: $what' line" >&2; exit 1; }
        echo "$1: $what: $(summary <<<"$figures") ($runs runs)"
    done
}

# A first start: every cache under XDG_CACHE_HOME empty (the game's and the GL driver's shaders), and
# only the game's pictures missing from a cache that holds all the rest; "off" empties every cache
# and keeps the driver from using one at all, as a driver without a shader cache runs.
cold() {
    local scene=$1 kept=$2
    rm -rf "$scratch/warm"
    # Twice: the GL driver keeps some of a first start's shaders only from a start that drew its pictures.
    XDG_CACHE_HOME="$scratch/warm" run "$scene"
    XDG_CACHE_HOME="$scratch/warm" run "$scene"
    : >"$scratch/lines"
    for ((i = 1; i <= runs; ++i)); do
        rm -rf "$scratch/cache"
        if [[ $kept == yes ]]; then
            cp -r "$scratch/warm" "$scratch/cache"
            rm -rf "$scratch/cache/sniper-scope/pictures"
        else
            mkdir "$scratch/cache"
        fi
        if [[ $kept == off ]]; then
            MESA_SHADER_CACHE_DISABLE=true XDG_CACHE_HOME="$scratch/cache" run "$scene"
        else
            XDG_CACHE_HOME="$scratch/cache" run "$scene"
        fi
    done
}

mapfile -t scenes < <(sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' "$order")
[[ ${#scenes[@]} -gt 0 ]] || { echo "$order names no scene" >&2; exit 1; }
for scene in "${scenes[@]}"; do
    : >"$scratch/lines"
    for ((i = 1; i <= runs; ++i)); do run "$scene"; done
    report "$scene"
    cold "$scene" no
    report "$scene (empty cache)"
    cold "$scene" off
    report "$scene (empty cache, no shader cache)"
    cold "$scene" yes
    report "$scene (empty picture cache)"
done
