#!/usr/bin/env bash
# Start-up time of the demo game: process start to the scripts' OnInitOK line on a first start
# (fresh data directory: the script archive is unpacked, the settings store created), against
# `unzip -P` of the same archive plus a bare LuaJIT start. Runs interleaved, min and median;
# prints one RATIO line (bench/startup_timing.py).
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
