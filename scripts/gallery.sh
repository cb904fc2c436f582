#!/usr/bin/env bash
# Screenshots of every scene in the build order, for judging the looks: at 1 s
# and 4 s, scoped at 6 s, and the result panels near the end of a bot-played run.
# Usage: scripts/gallery.sh [output dir]   (default build/gallery)
# BUILD selects the build directory (default build); it is built when the game is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
out=${1:-build/gallery}
resultAt=${RESULT_AT:-28}

[[ -x $build/sniper ]] || bash scripts/setup.sh >/dev/null
[[ -x $build/sniper ]] || cmake --build "$build" --target sniper
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is needed" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

mapfile -t scenes < <(sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' assets/build.json)
[[ ${#scenes[@]} -gt 0 ]] || { echo "gallery: no scenes in assets/build.json" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
display() { xvfb-run -a -s "-screen 0 1280x720x24" "$build/sniper" --window 1280x720 "$@" >/dev/null 2>&1; }

expected=()
for scene in "${scenes[@]}"; do
    slug=$(tr 'A-Z ' 'a-z-' <<<"$scene")
    rm -f "$out/$slug"-*.png
    cat >"$scratch/scoped.input" <<SCRIPT
wait 5.7
scope
wait 0.3
screenshot $out/$slug-6s-scoped.png
quit
SCRIPT
    display --scene "$scene" --seed 1 --screenshot "$out/$slug-1s.png@1" \
        --screenshot "$out/$slug-4s.png@4" --input "$scratch/scoped.input" ||
        echo "gallery: the looks run of \"$scene\" failed" >&2
    display --scene "$scene" --seed 1 --bot --quit-after $((resultAt + 1)) \
        --screenshot "$out/$slug-${resultAt}s-result.png@$resultAt" ||
        echo "gallery: the bot run of \"$scene\" failed" >&2
    expected+=("$slug-1s.png" "$slug-4s.png" "$slug-6s-scoped.png" "$slug-${resultAt}s-result.png")
done

missing=0
for shot in "${expected[@]}"; do
    if [[ -s $out/$shot ]]; then echo "$out/$shot"; else echo "gallery: missing $shot" >&2; missing=1; fi
done
exit $missing
