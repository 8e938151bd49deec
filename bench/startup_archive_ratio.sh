#!/usr/bin/env bash
# Start-up with a large script archive: process start to the scripts' OnInitOK line when the
# update driver must unpack a ~20 MiB password archive (a fresh data directory each run), against
# `unzip -P` of the same archive plus a bare LuaJIT start. Runs interleaved, min and median;
# prints one RATIO line (bench/startup_timing.py).
#   bench/startup_archive_ratio.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${2:-7}"
[ -x "$build/corvane" ] || { echo "build $build/corvane first (scripts/bench.sh builds build-release)" >&2; exit 2; }
export TZ=UTC  # libzip's mktime per entry stats /etc/localtime without it
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The minimal game plus ~27 MB of incompressible script text (about 20 MiB once deflated).
cp -r examples/minimal "$work/src"
mkdir -p "$work/src/Lua/Data"
for i in $(seq 200); do
  head -c 100000 /dev/urandom | base64 -w 76 | sed 's/^/-- /' > "$work/src/Lua/Data/blob$i.lua"
done
. bench/startup_peer.sh
startup_prepare "$work/src" examples/minimal/settings.json "$build" "$work"
echo "script archive: $(( $(stat -c %s "$trad_zip") / 1024 / 1024 )) MiB (zip -P)"
python3 bench/startup_timing.py --title "start to OnInitOK, 20 MiB script archive" --target "<= 1.1" --runs "$runs" \
  --corvane "$build/corvane" --package "$trad_apk" --settings examples/minimal/settings.json --line "minimal: OnInitOK" \
  --unpacked Data/blob200.lua --archive "$trad_zip" --password "$password" --bare "$bare" --work "$work"
