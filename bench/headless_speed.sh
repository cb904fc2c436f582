#!/usr/bin/env bash
# Whole-process speed of headless level runs: bench/headless_speed.sh [BUILD_DIR] [RUNS]
# Runs build/sniper --headless --seed 1 per level, with the bot and idle, RUNS times each (after one run
# that makes the profile they share), and prints the min and median of
#   played x     game seconds per wall second from the first frame to the result screen,
#   process x    the same game seconds over the wall time from the launch to the result screen,
#   first frame  milliseconds from the launch to the end of the first frame.
set -euo pipefail

build=${1:-build}
runs=${2:-5}
game="$build/sniper"
[[ -x $game ]] || { echo "no game at $game (build it first)" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a whole number above 0, not '$runs'" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints "played_x process_x first_frame_ms" for one run.
one_run() {
    local scene=$1 player=$2 launched output
    local args=(--headless --seed 1 --scene "$scene" --quit-after 70 --timings --profile "$scratch/p.db")
    [[ $player == bot ]] && args+=(--bot)
    launched=$EPOCHREALTIME
    output=$("$game" "${args[@]}" 2>&1 >/dev/null) || { echo "$output" >&2; return 1; }
    awk -v launched="$launched" '
        /^timing: first frame at unix time / { first = $7 }
        /^timing: result screen after / { game = $5; wall = $10 / 1000 }
        END {
            if (first == "" || game == "") { print "no result screen" > "/dev/stderr"; exit 1 }
            start = first - launched
            printf "%.1f %.1f %.2f\n", game / wall, game / (start + wall), 1000 * start
        }' <<<"$output"
}

# min and median of one column of numbers
summary() {
    sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                                        printf "%10.1f %10.1f", v[1], m }'
}

printf "%-32s %-5s | %21s | %21s | %21s\n" "level" "play" "played x  min / med" "process x min / med" \
    "first frame ms min/med"
for scene in "Kill 2 Gangster On RoofTop" "Save Woman Before Get Killed"; do
    for player in bot idle; do
        one_run "$scene" "$player" >/dev/null
        results=()
        for ((i = 0; i < runs; i++)); do results+=("$(one_run "$scene" "$player")"); done
        printf "%-32s %-5s |" "$scene" "$player"
        for column in 1 2 3; do
            printf " %s |" "$(printf "%s\n" "${results[@]}" | cut -d' ' -f"$column" | summary)"
        done
        echo
    done
done
