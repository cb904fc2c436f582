#!/usr/bin/env bash
# Frame time of both levels at each graphics quality with the software
# rasteriser held to two threads on two cores, then at high on every core, in
# ms (min and median over repetitions). Usage: bench/frame_two_cores.sh [build dir] [repetitions]
# TWO_CORES names the two cores to pin to (default 0,1), so that a shared machine can keep others free.
set -euo pipefail
build=${1:-build}
reps=${2:-5}
bench="$build/sniper_bench"
[[ -x $bench ]] || { echo "no benchmark at $bench; configure with -DSNIPER_BENCH=ON and build it" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset is needed (Debian package: util-linux)" >&2; exit 1; }
cores=$(nproc)
((cores >= 2)) || { echo "needs two cores, this machine has $cores" >&2; exit 1; }
pinned=${TWO_CORES:-0,1}

# Runs the frame benchmarks matching $1 and prints "level quality min median".
frames() {
    local filter=$1
    shift
    "$@" xvfb-run -a -s "-screen 0 1280x720x24" "$bench" --benchmark_filter="$filter" \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_format=json \
        2>/dev/null |
        jq -r '[.benchmarks[] | select(.aggregate_name == "min" or .aggregate_name == "median")]
               | group_by(.run_name) | .[]
               | (.[0].run_name | capture("BM_(?<level>[A-Za-z]+)FrameAtQuality_1280x720/(?<q>[0-9])")) as $n
               | [$n.level, (["low", "medium", "high"][$n.q | tonumber]),
                  (map(select(.aggregate_name == "min"))[0].frame_ms),
                  (map(select(.aggregate_name == "median"))[0].frame_ms)]
               | @tsv' |
        awk -F'\t' '{ printf "%-8s %-7s min %6.2f ms  median %6.2f ms\n", $1, $2, $3, $4 }'
}

echo "rasteriser on 2 threads, cores $pinned:"
frames 'FrameAtQuality' env LP_NUM_THREADS=2 taskset -c "$pinned"
echo "rasteriser on all $cores cores:"
frames 'FrameAtQuality_1280x720/2/' env
