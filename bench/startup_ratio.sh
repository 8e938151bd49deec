#!/usr/bin/env bash
# Start-up time of the demo game: process start to the scripts' OnInitOK line on a first start
# (fresh data directory: the script archive is unpacked, the settings store created), against
# `unzip -P` of the same archive plus a bare LuaJIT start. Runs interleaved, min and median;
# prints one RATIO line (bench/startup_timing.py), then a METRIC line of the files opened per
# frame once the game runs (none should be).
#   bench/startup_ratio.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${2:-9}"
[ -x "$build/corvane" ] || { echo "build $build/corvane first (scripts/bench.sh builds build-release)" >&2; exit 2; }
export TZ=UTC  # libzip's mktime per entry stats /etc/localtime without it
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. bench/startup_peer.sh
startup_prepare examples/demo examples/demo/settings.json "$build" "$work"
python3 bench/startup_timing.py --title "start to OnInitOK, demo package" --target "<= 2.5" --runs "$runs" \
  --corvane "$build/corvane" --package "$trad_apk" --settings examples/demo/settings.json --line "demo: OnInitOK" \
  --unpacked Logic/Game.lua --archive "$trad_zip" --password "$password" --bare "$bare" --work "$work"

# Files opened per frame once the game runs: the opens of a 244-frame run beyond those of a
# 124-frame run (the demo loads its scene and bundles in its first two seconds), over the 120
# frames between; a fresh data directory each.
if command -v strace >/dev/null 2>&1; then
  opens() {
    rm -rf "$work/data"
    strace -f -qq -e trace=open,openat,openat2 -o "$work/opens.txt" "$build/corvane" run --package "$trad_apk" \
      --data-dir "$work/data" --settings examples/demo/settings.json --consent accept --fast --frames "$1" >/dev/null
    grep -c -E 'open(at2?)?\(' "$work/opens.txt"
  }
  short=$(opens 124)
  long=$(opens 244)
  per_frame=$(python3 -c "print(f'{($long - $short) / 120:.3f}')")
  echo "file opens: $short in 124 frames, $long in 244 frames: $per_frame per frame"
  printf 'METRIC\tfile opens per frame after start-up, demo package\t%s\t<= 0\n' "$per_frame"
else
  printf 'SKIP\tfile opens per frame after start-up, demo package\tstrace is not installed (scripts/deps.sh --bench)\n'
fi
