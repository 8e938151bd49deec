#!/usr/bin/env bash
# Start-up time: process start to the scripts' OnInitOK line, for the minimal example game
# (`corvane run --fast`, consent accepted; the start-up phases take a frame each and OnInitOK comes
# in the fourth, so four frames are run).
#   bench/startup_to_oninitok.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${2:-20}"
[ -x "$build/corvane" ] || { echo "build $build/corvane first (scripts/bench.sh builds build-release)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/corvane" pack examples/minimal -o "$work/out" --settings examples/minimal/settings.json -q
times=()
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  start=$(date +%s%N)
  "$build/corvane" run --package "$work/out/game.apk" --data-dir "$work/data" --settings examples/minimal/settings.json \
    --consent accept --fast --frames 4 > "$work/run.log"
  end=$(date +%s%N)
  grep -q "minimal: OnInitOK" "$work/run.log" || { echo "no OnInitOK line" >&2; exit 1; }
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to OnInitOK over $runs runs: median ${sorted[$((runs / 2))]} us, min ${sorted[0]} us, max ${sorted[$((runs - 1))]} us"
