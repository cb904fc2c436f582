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

# target, dictionary, then the seed files: the loader's own folder of the shipped content.
targets=(
  "SceneFuzzer json.dict assets/scenes -name *.json"
  "PrefabFuzzer json.dict assets/prefabs -name *.json"
  "ControllerFuzzer json.dict assets/controllers -name *.json"
  "RecipeFuzzer json.dict assets/audio -name *.json"
  "InputScriptFuzzer input.dict tests/e2e -name *.input"
)

# Each target keeps its temporary asset directory here, removed when the run ends.
export TMPDIR="$PWD/$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

seed() {
  local dir=$1
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  local file
  while IFS= read -r file; do cp "$file" "$dir/${file//\//_}"; done < <(find "$@" -type f | sort)
  if [ -z "$(ls -A "$dir")" ]; then
    echo "fuzz: no seed files under $1" >&2
    exit 1
  fi
}

failed=0
report=()
for entry in "${targets[@]}"; do
  read -r target dict from predicate pattern <<<"$entry"
  seeds=$build/seeds/$target corpus=$build/corpus/$target crashes=$build/crashes/$target
  log=$build/logs/$target.log
  seed "$seeds" "$from" "$predicate" "$pattern"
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
