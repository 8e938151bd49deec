#!/usr/bin/env bash
# Builds in release mode and runs every benchmark, printing one table, then (without arguments)
# the table of ratios against the peers (bench/peer_ratios.sh).
#   scripts/bench.sh [google-benchmark flags...]   e.g. --benchmark_filter=Frame
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${BUILD_DIR:-build-release}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target corvane_bench
export TZ=UTC
"$build/bench/corvane_bench" --benchmark_counters_tabular=true "$@"
# With no arguments, the table of ratios against the peers follows (its own interleaved run).
if [ $# -eq 0 ]; then bench/peer_ratios.sh "$build/bench/corvane_bench" 5; fi
