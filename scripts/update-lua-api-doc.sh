#!/bin/sh
# Writes the reference section of docs/lua-api.md from what the host binds:
#   scripts/update-lua-api-doc.sh [path/to/corvane]   (default: build/corvane)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/corvane}
doc=$root/docs/lua-api.md
[ -x "$bin" ] || { echo "update-lua-api-doc: no corvane binary at $bin (build first, or pass its path)" >&2; exit 2; }
ref=$(mktemp) out=$(mktemp)
trap 'rm -f "$ref" "$out"' EXIT
"$bin" api --markdown > "$ref"
awk -v ref="$ref" '
  /<!-- reference:begin -->/ { print; while ((getline line < ref) > 0) print line; skip = 1; next }
  /<!-- reference:end -->/ { skip = 0 }
  !skip { print }
' "$doc" > "$out"
grep -q '<!-- reference:end -->' "$out" || { echo "update-lua-api-doc: $doc lacks the reference markers" >&2; exit 1; }
cp "$out" "$doc"
echo "updated $doc"
