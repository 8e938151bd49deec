#!/usr/bin/env bash
# The free-space check scripts/test.sh runs first: it passes where there is room and otherwise
# fails, naming the folder (which need not exist yet) and the folder it measured.
set -euo pipefail
src="$1"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
out=$("$src/scripts/check-space.sh" "$tmp/not/yet" 1 "the build folder" 2>&1) || { echo "1 MiB was refused: $out"; exit 1; }
[ -z "$out" ] || { echo "a passing check printed: $out"; exit 1; }
if out=$("$src/scripts/check-space.sh" "$tmp/not/yet" $((1 << 40)) "the build folder" 2>&1); then
  echo "a need of 1 EiB passed: $out"; exit 1
fi
grep -q "the build folder needs $((1 << 40)) MiB free in $tmp/not/yet, but $tmp has only" <<<"$out" ||
  { echo "the message does not name the folder and what was measured: $out"; exit 1; }
echo ok
