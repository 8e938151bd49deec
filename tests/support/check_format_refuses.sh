#!/usr/bin/env bash
# The style check must fail, naming the file, on a tree holding one mis-formatted source.
set -euo pipefail
src="$1"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/platform/io"
cp "$src/.clang-format" "$tmp/"
printf 'int f() { return 1; }\n' > "$tmp/platform/io/Good.h"
printf 'int  g( ) {return 2;}\n' > "$tmp/platform/io/Bad.h"
if out=$("$src/scripts/check-format.sh" "$tmp" 2>&1); then
  echo "style check passed a mis-formatted file: $out"; exit 1
fi
grep -q "platform/io/Bad.h differs" <<<"$out" || { echo "the message does not name the file: $out"; exit 1; }
if grep -q "Good.h" <<<"$out"; then echo "a well-formatted file was named: $out"; exit 1; fi
echo ok
