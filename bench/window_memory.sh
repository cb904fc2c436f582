#!/usr/bin/env bash
# Peak resident memory of every played level (a scene of the build order with a LevelManager) at high
# quality, played by the bot: in a window under a virtual display, against the budget of 150 MiB.
# Usage: bench/window_memory.sh [build dir] [runs]
#
# How the peak is split: the same play headless loads no GL driver, opens no window and no sound device,
# so its peak is the game's own memory (its heap, its code and its libraries). The rest of the window's
# peak is the window's side: the GL driver's heap and code, the X and SDL libraries and what the game
# keeps for drawing only (glyph and sprite atlases, meshes uploaded). Of that, the GL driver's own code
# and data pages (the resident pages mapped from its libraries, read from /proc/PID/smaps every half
# second, the largest sum seen) are named apart; its heap cannot be told from the game's by mapping.
set -euo pipefail
build=${1:-build}
runs=${2:-3}
game="$build/sniper"
assets="$(cd "$(dirname "$0")/.." && pwd)/assets"
budget=150
[[ -x $game ]] || { echo "no game at $game; build it first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package: time)" >&2; exit 1; }
# A profile of its own for each run, so the bot's earnings never land in the player's.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the game under /usr/bin/time inside the virtual display, sampling the driver's library pages.
# Arguments: a file prefix for the figures, then the command.
sampler='
out=$1; shift
/usr/bin/time -v -o "$out.time" "$@" >/dev/null 2>"$out.err" &
timer=$!
player=""
largest=0
while kill -0 "$timer" 2>/dev/null; do
    [[ -n $player ]] || player=$(ps -o pid= --ppid "$timer" | tr -d " ")
    if [[ -n $player ]]; then
        kb=$(awk "/^[0-9a-f]+-[0-9a-f]+ /{ driver = \$6 ~ /\\/dri\\/|libLLVM|libgallium|libGLX|libglapi|libGLdispatch|libGL\\.so|libOpenGL|libEGL/ }
                  /^Rss:/ && driver { sum += \$2 } END { print sum + 0 }" "/proc/$player/smaps" 2>/dev/null || echo 0)
        (( kb > largest )) && largest=$kb
    fi
    sleep 0.5
done
wait "$timer" || exit $?
echo "$largest" >"$out.driver"
'

peakKb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

# Minimum and median of the numbers on standard input, in MiB from KiB.
summary() { sort -n | awk '{ v[NR] = $1 / 1024 } END { printf "min %.1f median %.1f", v[1], NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

levels=()
while IFS=$'\t' read -r name file; do
    grep -q '"LevelManager"' "$assets/$file" && levels+=("$name")
done < <(jq -r '.scenes[] | [.name, .file] | @tsv' "$assets/build.json")
[[ ${#levels[@]} -gt 0 ]] || { echo "no played level in $assets/build.json" >&2; exit 1; }

for level in "${levels[@]}"; do
    play=(--quality high --scene "$level" --bot --seed 1 --quit-after 20)
    : >"$scratch/window" >"$scratch/headless" >"$scratch/driver"
    for ((i = 1; i <= runs; ++i)); do
        rm -f "$scratch"/profile.db*
        xvfb-run -a -s "-screen 0 1280x720x24" bash -c "$sampler" _ "$scratch/run" \
            "$game" --profile "$scratch/profile.db" "${play[@]}" ||
            { echo "$level: run $i failed:" >&2; cat "$scratch/run.err" >&2; exit 1; }
        rm -f "$scratch"/profile.db*
        /usr/bin/time -v -o "$scratch/headless.time" "$game" --headless --profile "$scratch/profile.db" \
            "${play[@]}" >/dev/null 2>&1 || { echo "$level: headless run $i failed" >&2; exit 1; }
        window=$(peakKb "$scratch/run.time")
        headless=$(peakKb "$scratch/headless.time")
        driver=$(cat "$scratch/run.driver")
        [[ -n $window && -n $headless ]] || { echo "$level: run $i: no figure from /usr/bin/time" >&2; exit 1; }
        echo "$window" >>"$scratch/window"
        echo "$headless" >>"$scratch/headless"
        echo "$driver" >>"$scratch/driver"
        awk -v l="$level" -v i="$i" -v w="$window" -v h="$headless" -v d="$driver" 'BEGIN {
            printf "%s: run %d: window peak %.1f MiB, game own %.1f MiB, window side %.1f MiB (GL driver pages %.1f)\n",
                l, i, w / 1024, h / 1024, (w - h) / 1024, d / 1024 }'
    done
    spare=$(sort -n "$scratch/window" | tail -1 | awk -v b="$budget" '{ printf "%.1f", b - $1 / 1024 }')
    echo "$level: window peak MiB $(summary <"$scratch/window") (spare to $budget MiB at the largest: $spare)"
    echo "$level: game own (headless) peak MiB $(summary <"$scratch/headless")"
    echo "$level: GL driver library pages MiB $(summary <"$scratch/driver")"
done
