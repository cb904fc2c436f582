#!/usr/bin/env bash
# Screenshots of every scene in the build order, for judging the looks: at 1 s
# and 4 s, scoped at 6 s, and the result panels near the end of a bot-played run;
# then the shot, fire, smoke and explosion effects up close; the street looking up
# at its traffic and skyline; every scene with a sun at 4 s in each light (noon,
# evening), played from a copy of the assets whose sun is switched to that light;
# every scene through the scope at each zoom, each quality level, and every
# character template close up; every menu screen and dialog on a new player's way, and the hub's
# daily chest and spin wheel.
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
# A profile of its own, so the bot's earnings never land in the player's. High unless a run names its
# quality: a fresh profile would otherwise pick one from this machine's frames.
display() {
    local quality=(--quality high)
    [[ " $* " == *" --quality "* ]] && quality=()
    xvfb-run -a -s "-screen 0 1280x720x24" "$build/sniper" --window 1280x720 --profile "$scratch/profile.db" \
        "${quality[@]}" "$@" >/dev/null 2>&1
}

expected=()
for scene in "${scenes[@]}"; do
    slug=$(tr 'A-Z ' 'a-z-' <<<"$scene")
    rm -f "$out/$slug"-*.png
    cat >"$scratch/scoped.input" <<SCRIPT
wait 5.7
scope
wait 0.3
screenshot $out/$slug-6s-scoped.png
$(for zoom in 2 3 4 5; do printf 'scroll 1\nwait 0.3\nscreenshot %s\n' "$out/$slug-scoped-zoom$zoom.png"; done)
quit
SCRIPT
    display --scene "$scene" --seed 1 --screenshot "$out/$slug-1s.png@1" \
        --screenshot "$out/$slug-4s.png@4" --input "$scratch/scoped.input" ||
        echo "gallery: the looks run of \"$scene\" failed" >&2
    expected+=("$slug"-scoped-zoom{2,3,4,5}.png)
    for quality in low medium; do
        display --scene "$scene" --seed 1 --quality $quality --quit-after 5 \
            --screenshot "$out/$slug-4s-$quality.png@4" ||
            echo "gallery: the $quality run of \"$scene\" failed" >&2
        expected+=("$slug-4s-$quality.png")
    done
    display --scene "$scene" --seed 1 --bot --quit-after $((resultAt + 1)) \
        --screenshot "$out/$slug-${resultAt}s-result.png@$resultAt" ||
        echo "gallery: the bot run of \"$scene\" failed" >&2
    expected+=("$slug-1s.png" "$slug-4s.png" "$slug-6s-scoped.png" "$slug-${resultAt}s-result.png")
done

# Effects up close: through the rooftop scope a missed shot's hole, the burning barrel and the smoking
# vent; then a scene kept for the gallery (tests/gallery/effects.json) with an explosion going off.
rm -f "$out"/effects-*.png
cat >"$scratch/effects.input" <<SCRIPT
wait 1
aim World/TargetBlock
scope
scroll 4
wait 0.3
fire
wait 2
screenshot $out/effects-hole-scoped.png
aim RoofEffects/Barrel/Drum
scroll -1
wait 0.5
screenshot $out/effects-fire-scoped.png
aim RoofEffects/Vent/Cap
scroll -2
wait 1
screenshot $out/effects-smoke-scoped.png
quit
SCRIPT
display --scene "${scenes[0]}" --seed 1 --input "$scratch/effects.input" ||
    echo "gallery: the effects run of \"${scenes[0]}\" failed" >&2
cp -r assets "$scratch/assets"
cp tests/gallery/effects.json "$scratch/assets/scenes/effects.json"
cp tests/gallery/people-a.json tests/gallery/people-b.json tests/gallery/rewards.json "$scratch/assets/scenes/"
echo '{"scenes": [{"name": "Effects", "file": "scenes/effects.json"},
    {"name": "Rewards", "file": "scenes/rewards.json"},
    {"name": "People A", "file": "scenes/people-a.json"},
    {"name": "People B", "file": "scenes/people-b.json"}]}' >"$scratch/assets/build.json"
display --assets "$scratch/assets" --scene Effects --seed 1 --quit-after 3.2 \
    --screenshot "$out/effects-0.15s.png@0.15" --screenshot "$out/effects-0.5s.png@0.5" \
    --screenshot "$out/effects-3s.png@3" || echo "gallery: the effects scene failed" >&2
expected+=(effects-hole-scoped.png effects-fire-scoped.png effects-smoke-scoped.png effects-0.15s.png
    effects-0.5s.png effects-3s.png)

# The house adverts and the reward panels (tests/gallery/rewards.json): the daily prize, claimed, a rewarded
# video counting down, an interstitial while its close button sleeps and once it wakes.
for size in 1280x720 1024x768; do
    cat >"$scratch/rewards.input" <<SCRIPT
wait 1.5
screenshot $out/rewards-daily-$size.png
click DailyRewards/Panel/Card/ClaimButton
wait 0.5
screenshot $out/rewards-daily-claimed-$size.png
click DailyRewards/Panel/Card/CloseButton
click Canvas/WatchButton
wait 1.5
screenshot $out/rewards-rewarded-$size.png
wait 4.5
click Canvas/AdvertButton
wait 0.5
screenshot $out/rewards-interstitial-locked-$size.png
wait 2
screenshot $out/rewards-interstitial-$size.png
click AdInterstitial/Card/CloseButton
click Canvas/TimedRewards/Reward0/ClaimButton
wait 1.5
screenshot $out/rewards-timed-$size.png
quit
SCRIPT
    rm -f "$out"/rewards-*-"$size".png
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/sniper" --window "$size" --profile "$scratch/rewards-$size.db" \
        --assets "$scratch/assets" --scene Rewards --input "$scratch/rewards.input" >/dev/null 2>&1 ||
        echo "gallery: the rewards screen at $size failed" >&2
done
for shot in daily daily-claimed rewarded interstitial-locked interstitial timed; do
    expected+=("rewards-$shot-1280x720.png" "rewards-$shot-1024x768.png")
done

# The hub's daily chest and spin wheel on a new player's profile: both ready, the chest's prize, the chest
# counting down, the wheel before, during and after its spin, its prize, and the wheel's button counting down.
for size in 1280x720 1024x768; do
    cat >"$scratch/bonus.input" <<SCRIPT
wait 0.6
click Canvas/ConsentPanel/Dialog/Choices/First
wait 0.5
click Canvas/NamePanel/Dialog/Entry
type Ann
key Return
wait 1
click DailyRewards/Panel/Card/CloseButton
wait 0.5
screenshot $out/bonus-hub-ready-$size.png
click Canvas/ChestButton
wait 0.5
screenshot $out/bonus-chest-$size.png
click Canvas/BonusPanel/Card/ClaimButton
wait 2
screenshot $out/bonus-hub-waiting-$size.png
click Canvas/SpinButton
wait 0.5
screenshot $out/bonus-wheel-$size.png
click Canvas/Wheel/Card/SpinButton
wait 0.3
screenshot $out/bonus-wheel-spinning-$size.png
wait 4.9
screenshot $out/bonus-wheel-stopped-$size.png
wait 1.5
screenshot $out/bonus-prize-$size.png
click Canvas/Wheel/Result/Gold1/ClaimButton
wait 1
screenshot $out/bonus-hub-after-$size.png
quit
SCRIPT
    rm -f "$out"/bonus-*-"$size".png
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/sniper" --window "$size" --quality high \
        --profile "$scratch/bonus-$size.db" --scene "2 - MainMenu" --input "$scratch/bonus.input" >/dev/null 2>&1 ||
        echo "gallery: the chest and wheel at $size failed" >&2
    for shot in hub-ready chest hub-waiting wheel wheel-spinning wheel-stopped prize hub-after; do
        expected+=("bonus-$shot-$size.png")
    done
done

# The menus as a new player meets them, on a fresh profile at both window sizes: the start screen, the
# first-run questions, the day's prize, every hub dialog and settings page, the selection with its house
# card, a locked level's panel and the objective, a level's result screen, and
# the selection again with the progress that win made; the fourth visit of the hub asks for a rating; then
# the shop, a gold offer's video watched, a gold pack's answer and the inventory.
for size in 1280x720 1024x768; do
    shots="$out/menus-%s-$size.png"
    shot() { printf "screenshot $shots\n" "$1"; }
    # The start screen goes on at once: its loading overlay is up for about one of the first drawn
    # frames, so each of the first four is kept (each shot takes one frame).
    cat >"$scratch/menus.input" <<SCRIPT
$(for frame in 1 2 3 4; do shot start-frame$frame; done)
wait 0.6
$(shot consent)
click Canvas/ConsentPanel/Dialog/Choices/First
wait 0.5
click Canvas/NamePanel/Dialog/Entry
type Ann
$(shot name)
key Return
wait 1
$(shot daily)
click DailyRewards/Panel/Card/ClaimButton
wait 0.5
click DailyRewards/Panel/Card/CloseButton
wait 0.5
$(shot hub)
click Canvas/FreeRewardsButton
wait 0.5
$(shot free-rewards)
click Canvas/FreeRewards/Rewards/CloseButton
wait 0.5
click Canvas/WatchButton
wait 1.5
$(shot rewarded)
wait 5
click Canvas/ShowroomButton
wait 1.5
$(shot showroom)
click Canvas/BackButton
wait 1.5
click Canvas/SquadButton
wait 0.3
$(shot notice)
wait 3
click Canvas/SettingsButton
wait 0.5
$(shot settings-sound)
click Canvas/SettingsPanel/DisplayTab
wait 0.3
$(shot settings-display)
click Canvas/SettingsPanel/ControlsTab
wait 0.3
$(shot settings-controls)
click Canvas/SettingsPanel/CloseButton
wait 0.5
key Escape
wait 0.5
$(shot exit)
click Canvas/ExitDialog/Dialog/Choices/Second
wait 0.5
click Canvas/PlayButton
$(shot loading-selection)
wait 1
$(shot interstitial-locked)
wait 1.5
$(shot interstitial)
click AdInterstitial/Card/CloseButton
wait 4
$(shot selection)
click Canvas/Missions/List/Episode1/Level3/Lock
wait 0.5
$(shot locked-level)
click Canvas/LockPanel/Dialog/CloseButton
wait 0.5
click Canvas/Objective/PlayButton
wait 25
$(shot result)
click Canvas/CompleteButtons/NextButton
wait 5
$(shot selection-progress)
click Canvas/BackButton
wait 1
click Canvas/PlayButton
wait 1
click Canvas/BackButton
wait 1
click Canvas/PlayButton
wait 1
click Canvas/BackButton
wait 1.5
$(shot rating)
click Canvas/RateDialog/Dialog/Choices/Second
wait 0.5
click Canvas/ShopButton
wait 1
$(shot shop)
click Canvas/Offers/Gold1
wait 6
$(shot shop-offer)
click Canvas/GoldDialog/Dialog/CloseButton
click Canvas/Store/Pack1
wait 0.3
$(shot shop-pack)
click Canvas/NotAvailable/Dialog/CloseButton
click Canvas/InventoryButton
wait 1
$(shot inventory)
click Canvas/BackButton
wait 1
quit
SCRIPT
    rm -f "$out"/menus-*-"$size".png
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/sniper" --window "$size" --quality high --bot --seed 1 \
        --profile "$scratch/menus-$size.db" \
        --input "$scratch/menus.input" >/dev/null 2>&1 || echo "gallery: the menus at $size failed" >&2
    for name in start-frame{1,2,3,4} consent name daily hub free-rewards rewarded rating notice settings-sound settings-display \
        settings-controls exit loading-selection interstitial-locked interstitial selection locked-level \
        result selection-progress shop shop-offer shop-pack inventory; do
        expected+=("menus-$name-$size.png")
    done
done

# Every character template close up, five to a line-up (tests/gallery/people-*.json).
for lineup in a b; do
    rm -f "$out/people-$lineup.png"
    display --assets "$scratch/assets" --scene "People ${lineup^^}" --seed 1 --quit-after 1.5 \
        --screenshot "$out/people-$lineup.png@1" || echo "gallery: the people line-up $lineup failed" >&2
    expected+=("people-$lineup.png")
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
