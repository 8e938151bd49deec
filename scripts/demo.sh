#!/usr/bin/env bash
# Installs what is missing, builds the host and runs the demo: the first scene for a few
# seconds of real frames, with every life-cycle step in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${BUILD_DIR:-build}"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target corvane
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$build/corvane" run --data-dir "$data" --seconds 3
