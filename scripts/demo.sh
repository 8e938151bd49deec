#!/usr/bin/env bash
# Installs what is missing, builds the host, packs the minimal example game and runs it
# headless, as a phone would start it: the consent is accepted, the scripts start, and the
# run ends once the scripts' OnInitOK line has appeared.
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
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/corvane" pack examples/minimal -o "$work/out" --settings examples/minimal/settings.json -q
"$build/corvane" run --package "$work/out/game.apk" --data-dir "$work/data" \
  --settings examples/minimal/settings.json --consent accept --fast --frames 120 | tee "$work/run.log"
if ! grep -q "minimal: OnInitOK" "$work/run.log"; then
  echo "demo: the scripts never reached OnInitOK" >&2
  exit 1
fi
echo "demo: the minimal game started: consent, Main.lua, Logic/Game, OnInitOK"
