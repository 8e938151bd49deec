#!/usr/bin/env bash
# Builds in release mode and runs every benchmark, printing one table.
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
