#!/usr/bin/env bash
# Screenshots of every scene in the build order, for judging the looks: at 1 s
# and 4 s, scoped at 6 s, and the result panels near the end of a bot-played run;
# then the street looking up at its traffic and skyline, and every scene with a sun
# at 4 s in each light (noon, evening), played from a copy of the assets whose sun
# is switched to that light.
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
command -v jq >/dev/null || { echo "gallery: jq is needed" >&2; exit 1; }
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

cat >"$scratch/skyline.input" <<SCRIPT
wait 3
move 0 -120
wait 0.5
screenshot $out/street-traffic-skyline.png
quit
SCRIPT
rm -f "$out/street-traffic-skyline.png"
display --scene "Save Woman Before Get Killed" --seed 1 --input "$scratch/skyline.input" ||
    echo "gallery: the skyline run failed" >&2
expected+=("street-traffic-skyline.png")

# A scene's sun takes the light's preset; a sun without a day light gets one heading
# the way it shone.
relight='(.objects[] | select(.name == "Sun")) |=
    if any(.components[]; .type == "DayLight")
    then (.components[] | select(.type == "DayLight") | .fields.preset) = $light
    else {name, components: [{type: "DayLight", fields: {preset: $light, heading: (.rotation[1] // 0)}},
                             {type: "Light"}]}
    end'
mapfile -t files < <(sed -n 's/.*"file": *"\([^"]*\)".*/\1/p' assets/build.json)
for light in noon evening; do
    copy="$scratch/assets-$light"
    cp -r assets "$copy"
    for file in "${files[@]}"; do
        jq --indent 1 --arg light "$light" "$relight" "assets/$file" >"$copy/$file"
    done
    for i in "${!scenes[@]}"; do
        grep -q '"name": "Sun"' "assets/${files[$i]}" || continue
        slug=$(tr 'A-Z ' 'a-z-' <<<"${scenes[$i]}")
        rm -f "$out/$slug-$light.png"
        display --assets "$copy" --scene "${scenes[$i]}" --seed 1 --quit-after 5 \
            --screenshot "$out/$slug-$light.png@4" ||
            echo "gallery: the $light run of \"${scenes[$i]}\" failed" >&2
        expected+=("$slug-$light.png")
    done
done

missing=0
for shot in "${expected[@]}"; do
    if [[ -s $out/$shot ]]; then echo "$out/$shot"; else echo "gallery: missing $shot" >&2; missing=1; fi
done
exit $missing
