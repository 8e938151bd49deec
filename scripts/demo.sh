#!/usr/bin/env bash
# The demo game end to end: packs examples/demo twice (the installed version and a newer
# content version), serves the newer one with `corvane serve` on loopback, and runs the host
# headless as a phone would start: consent accepted, hot update on. The log shows the update
# events and progress texts, the script archive unpacked, "OnInitOK", an asset, a clip and a
# scene loaded by the scripts, a scroll list of 1000 rows jumped to row 501 through a few
# recycled cell views, a tween sequence and a back-and-forth pulse on the scene's sign, the
# host's main screen over the town (saved as a screenshot, $build/demo-main-screen.png), and the
# scripts reading the new content version.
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
corvane="$build/corvane"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The installed package (content version 1.0.0).
"$corvane" pack examples/demo -o "$work/v1" --settings examples/demo/settings.json -q
# A newer content version: the build configuration says 1.0.1.
cp -r examples/demo "$work/src2"
sed -i 's/"resVer": *"[^"]*"/"resVer": "1.0.1"/' "$work/src2/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt"
"$corvane" pack "$work/src2" -o "$work/v2" --settings examples/demo/settings.json -q

"$corvane" serve "$work/v2/server" --port 0 --port-file "$work/port" > "$work/serve.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "demo: corvane serve did not start:" >&2; cat "$work/serve.log" >&2; exit 1; }
base="http://127.0.0.1:$(cat "$work/port")"
mkdir -p "$work/v2/server/VersionsCheck"
printf '{"parentVersion":"1.0.0","currentVersion":"1.0.1","needUpdates":true,"url":"%s"}\n' "$base" \
  > "$work/v2/server/VersionsCheck/Android"

# The run's settings: the demo's own plus hot update from the local server.
python3 - "$work/settings.json" "$base" <<'PY'
import json, sys
s = json.load(open("examples/demo/settings.json"))
s["update"] = {"useHotUpdate": True, "versionCheckUrl": sys.argv[2]}
json.dump(s, open(sys.argv[1], "w"))
PY

shot="$build/demo-main-screen.png"
"$corvane" run --package "$work/v1/game.apk" --data-dir "$work/data" --settings "$work/settings.json" \
  --consent accept --seconds 3 --screenshot "$shot" | tee "$work/run.log"

# What must have happened, in this order.
expect=("Event DownloadCheck" "Event DownloadReady" "Progress: 资源包已更新" "Event DownloadFinished"
        "Event ApplyFinished" "Download zip exists,unCompress it" "demo: OnInitOK"
        "demo: asset loaded: " "demo: sound played: " "demo: scene loaded: Town, Square true"
        "demo: label: Town - visit 1, effects true"
        "demo: list: 1000 rows, rows 501-507 shown in " "demo: tween: sign moved, grew over 0.5 s to (0.00, 120.00, 0.00) at scale (1.50, 1.50, 1.50), counter 100"
        "demo: tween: sign pulsed back and forth 4 times")
for e in "demo: main screen: 仙途 · 主界面, coins 100 / 1400(+2/天)" "demo: main screen: banner page 1"; do
  grep -q -F "$e" "$work/run.log" || { echo "demo: \"$e\" is missing from the host's log" >&2; exit 1; }
done
[ -s "$shot" ] && [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = "89504e470d0a1a0a" ] || {
  echo "demo: no screenshot of the main screen at $shot" >&2
  exit 1
}
grep -q -F "demo: content version 1.0.1" "$work/run.log" || {
  echo "demo: the scripts did not read the new content version 1.0.1" >&2
  exit 1
}
line=0
for e in "${expect[@]}"; do
  at=$(grep -n -F "$e" "$work/run.log" | head -1 | cut -d: -f1 || true)
  if [ -z "$at" ] || [ "$at" -lt "$line" ]; then
    echo "demo: \"$e\" is missing or out of order in the host's log" >&2
    exit 1
  fi
  line=$at
done
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""
echo "demo: updated from content 1.0.0 to 1.0.1 over corvane serve; the new scripts loaded an asset, a clip and a scene, set the sign from the settings store, scrolled a list and played tweens; the main screen is in $shot"
