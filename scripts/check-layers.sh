#!/usr/bin/env bash
# Checks that every project include runs down the layers of docs/architecture.md: each
# `#include "X/..."` of every C++ file under tools/, app/, update/, res/, services/, ui/, log/
# and platform/ must name a layer its own layer may use. Prints each include that runs against
# the layers (file, line, what it includes, what the file's layer may include) and exits 1;
# exits 0 when all run downward. Tests, benchmarks and fuzz targets may include anything.
#   scripts/check-layers.sh [ROOT]      (default: the repository this script lives in)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

folders=()
for f in tools app update res services ui log platform; do [ -d "$f" ] && folders+=("$f"); done
[ ${#folders[@]} -gt 0 ] || { echo "check-layers: no source folders under $root" >&2; exit 1; }

find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 grep -Hn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk '
# The layer a path belongs to: the engine bindings (platform/engine/lua) belong to the Lua layer,
# the content pipeline (tools/pack) is a layer of its own below the command line.
function layer(path,   parts, n) {
  n = split(path, parts, "/")
  if (parts[1] == "platform") {
    if (n >= 3 && parts[2] == "engine" && parts[3] == "lua") return "platform/lua"
    return (n >= 2) ? "platform/" parts[2] : ""
  }
  if (parts[1] == "tools" && n >= 2 && parts[2] == "pack") return "tools/pack"
  return parts[1]
}
BEGIN {
  platform = "platform/io platform/zip platform/crypto platform/config platform/engine platform/lua " \
             "platform/ads platform/publisher platform/tween platform/scroll"
  parts = "app update res services ui log"
  # What each layer may include besides itself.
  allowed["tools"]              = "tools/pack " parts " " platform
  allowed["tools/pack"]         = "update log " platform
  allowed["app"]                = "update res services ui log " platform
  allowed["res"]                = "update log " platform
  allowed["update"]             = "log " platform
  allowed["services"]           = "log " platform
  allowed["ui"]                 = "log " platform
  allowed["log"]                = platform
  allowed["platform/io"]        = ""
  allowed["platform/zip"]       = "platform/io"
  allowed["platform/crypto"]    = ""
  allowed["platform/config"]    = ""
  allowed["platform/engine"]    = "platform/io platform/zip"
  allowed["platform/lua"]       = "platform/engine platform/io platform/zip"
  allowed["platform/ads"]       = "platform/engine platform/io"
  allowed["platform/publisher"] = "platform/engine platform/io"
  allowed["platform/tween"]     = "platform/engine platform/lua platform/io"
  allowed["platform/scroll"]    = "platform/tween platform/engine platform/lua platform/io"
  bad = 0
}
{
  # file:line:text
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  if (!match(text, /"[^"]+"/)) next
  target = substr(text, RSTART + 1, RLENGTH - 2)
  if (target !~ /\//) next                      # a header beside the file
  from = layer(file); to = layer(target)
  top = target; sub(/\/.*/, "", top)
  if (top != "tools" && top != "platform" && index(" " parts " ", " " top " ") == 0) next  # not ours
  if (!(from in allowed)) {
    printf "check-layers: %s:%s: the folder \"%s\" is in no layer; add it to scripts/check-layers.sh and docs/architecture.md\n", file, line, from
    bad++; next
  }
  if (!(to in allowed)) {
    printf "check-layers: %s:%s: includes \"%s\", which is in no layer\n", file, line, target
    bad++; next
  }
  if (to == from || index(" " allowed[from] " ", " " to " ") > 0) next
  may = allowed[from]
  if (index(may, platform) > 0) may = substr(may, 1, index(may, platform) - 1) "platform/"
  gsub(/ /, ", ", may); if (may == "") may = "nothing else"
  printf "check-layers: %s:%s: includes \"%s\" (%s), against the layers: %s may include only itself and %s (docs/architecture.md)\n", file, line, target, to, from, may
  bad++
}
END {
  if (bad > 0) { printf "check-layers: %d include(s) run against the layers\n", bad; exit 1 }
}
'
echo "check-layers: every include runs down the layers"
