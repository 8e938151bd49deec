#!/usr/bin/env bash
# Builds in release mode and runs every benchmark, printing Google Benchmark's table; without
# arguments it then runs every peer comparison (bench/peer_ratios.sh and bench/*_ratio*.sh, each
# interleaving its repetitions of ours and the peer's) and prints ONE table of ratios against the
# peers (bench/ratio_table.py). Exits non-zero only when a build or a measurement failed; a target
# not met is a row of the table, not a failure.
#   scripts/bench.sh [google-benchmark flags...]   e.g. --benchmark_filter=Frame
# BUILD_DIR (default: build-release) and REPS (peer comparisons' repetitions, default 5) may be set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --bench
build="${BUILD_DIR:-build-release}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
fi
# Everything: the peer comparisons run the host program and the bench programs beside the benchmarks.
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
export TZ=UTC
"$build/bench/corvane_bench" --benchmark_counters_tabular=true "$@"
if [ $# -eq 0 ]; then bench/ratio_table.py "$build" "${REPS:-5}"; fi
