#!/usr/bin/env bash
# The layer check must fail on a copy of the tree with planted upward includes, naming each one
# and nothing else; the same copy without them passes.
set -euo pipefail
src="$1"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts"
cp "$src/scripts/check-layers.sh" "$tmp/scripts/"
for f in tools app update res services ui log platform; do [ -d "$src/$f" ] && cp -r "$src/$f" "$tmp/"; done
out=$("$tmp/scripts/check-layers.sh" "$tmp" 2>&1) || { echo "the unchanged copy fails: $out"; exit 1; }
printf '#include "app/AppStartup.h"\n' >> "$tmp/services/ServicesConfig.cpp"
printf '#include "tools/Cli.h"\n' >> "$tmp/platform/engine/Engine.h"
printf '#include "platform/lua/LuaState.h"\n' >> "$tmp/platform/io/File.h"
if out=$("$tmp/scripts/check-layers.sh" "$tmp" 2>&1); then
  echo "the layer check passed planted upward includes: $out"; exit 1
fi
for want in 'services/ServicesConfig.cpp:[0-9]*: includes "app/AppStartup.h"' \
            'platform/engine/Engine.h:[0-9]*: includes "tools/Cli.h"' \
            'platform/io/File.h:[0-9]*: includes "platform/lua/LuaState.h"' \
            '3 include(s) run against the layers'; do
  grep -q "$want" <<<"$out" || { echo "not named: $want in: $out"; exit 1; }
done
echo ok
