#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into build-fuzz/, seeds each from the content of the tree and
# runs it for SECONDS_PER_TARGET seconds (default 12, about a minute in all). Reports executions, time
# and crashes per target and exits non-zero if any crashed; crashing inputs stay in
# build-fuzz/crashes/<target>/, and the corpus a run grows stays in build-fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-12}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS_PER_TARGET]" >&2
  exit 2
fi
build=build-fuzz

if ! scripts/setup.sh --preset fuzz; then
  echo "fuzz: building the fuzz targets failed; they need clang++ and its libFuzzer runtime" \
    "(Debian: clang libclang-rt-14-dev)" >&2
  exit 1
fi

# target, dictionary, the seed files' pattern, then their folders: the loader's own folder of the shipped
# content, and for scenes and templates the fuzz seeds that change template copies.
targets=(
  "SceneFuzzer json.dict *.json assets/scenes fuzz/seeds/scenes"
  "PrefabFuzzer json.dict *.json assets/prefabs fuzz/seeds/prefabs"
  "ControllerFuzzer json.dict *.json assets/controllers"
  "RecipeFuzzer json.dict *.json assets/audio"
  "InputScriptFuzzer input.dict *.input tests/e2e"
)

# Each target keeps its temporary asset directory here, removed when the run ends.
export TMPDIR="$PWD/$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

seed() {
  local dir=$1 pattern=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  local file
  while IFS= read -r file; do cp "$file" "$dir/${file//\//_}"; done < <(find "$@" -type f -name "$pattern" | sort)
  if [ -z "$(ls -A "$dir")" ]; then
    echo "fuzz: no seed files under $*" >&2
    exit 1
  fi
}

failed=0
report=()
for entry in "${targets[@]}"; do
  read -r target dict pattern folders <<<"$entry"
  seeds=$build/seeds/$target corpus=$build/corpus/$target crashes=$build/crashes/$target
  log=$build/logs/$target.log
  # shellcheck disable=SC2086 # the folders are separate words
  seed "$seeds" "$pattern" $folders
  mkdir -p "$corpus" "$crashes" "$build/logs"
  start=$SECONDS
  status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -dict="fuzz/$dict" -artifact_prefix="$crashes/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  elapsed=$((SECONDS - start))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  if [ "$status" -ne 0 ] || [ -n "$artifact" ]; then
    failed=1
    cause=$(grep -m 1 -E '^(==[0-9]+== ?ERROR|fuzz check failed|terminate called|.*runtime error)' "$log" || true)
    report+=("$(printf '%-18s %10s execs %5d s  CRASH %s (log %s)' "$target" "${execs:-?}" "$elapsed" \
      "${artifact:-exit $status}" "$log")" "    ${cause:-see the log}")
  else
    report+=("$(printf '%-18s %10s execs %5d s  no crash' "$target" "${execs:-?}" "$elapsed")")
  fi
done

printf '%s\n' "${report[@]}"
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target crashed; reproduce with $build/fuzz/<target> <crashing input>" >&2
fi
exit "$failed"
