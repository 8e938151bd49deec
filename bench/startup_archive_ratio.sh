#!/usr/bin/env bash
# Start-up with a large script archive: process start to the scripts' OnInitOK line when the
# update driver must unpack a ~20 MB password archive (a fresh data directory each run), against
# the floor of the same work done by standard tools: `unzip -P` of the same archive plus a bare
# LuaJIT interpreter start (a tiny C program: new state, standard libraries, close — what
# `luajit -e ''` does; the luajit executable is not among our packages).
# Debian's unzip cannot read AES entries, so the archive compared is a `zip -P` (traditional
# encryption) archive of the same files, put into the package in place of the packer's; the
# host's time with the packer's AES archive is printed beside it.
#   bench/startup_archive_ratio.sh [build dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${2:-7}"
[ -x "$build/corvane" ] || { echo "build $build/corvane first (scripts/bench.sh builds build-release)" >&2; exit 2; }
export TZ=UTC  # libzip's mktime per entry stats /etc/localtime without it
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The minimal game plus ~27 MB of incompressible script text (about 20 MB once deflated).
cp -r examples/minimal "$work/src"
mkdir -p "$work/src/Lua/Data"
for i in $(seq 200); do
  head -c 100000 /dev/urandom | base64 -w 76 | sed 's/^/-- /' > "$work/src/Lua/Data/blob$i.lua"
done
"$build/corvane" pack "$work/src" -o "$work/out" --settings examples/minimal/settings.json -q
archive="$work/out/server/_wyp.zip"
password=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["secrets"]["scriptArchivePassword"])' \
  examples/minimal/settings.json)

cat > "$work/bare.c" <<'C'
#include <lauxlib.h>
#include <lualib.h>
int main(void) { lua_State* L = luaL_newstate(); luaL_openlibs(L); lua_close(L); return 0; }
C
cc -O2 -o "$work/bare" "$work/bare.c" $(pkg-config --cflags --libs luajit)

# The same files as a traditional-encryption archive, and a package that carries it.
(cd "$work/src/Lua" && zip -q -r -P "$password" "$work/trad.zip" .)
cp "$work/out/game.apk" "$work/trad.apk"
mkdir -p "$work/apkdir/assets/bundles"
cp "$work/trad.zip" "$work/apkdir/assets/bundles/_wyp.zip"
(cd "$work/apkdir" && zip -q -0 "$work/trad.apk" assets/bundles/_wyp.zip)

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
now() { date +%s%N; }

# Microseconds from process start to OnInitOK, per run, for the package $1.
host_runs() {
  local times=()
  for i in $(seq "$runs"); do
    rm -rf "$work/data"
    local start end
    start=$(now)
    "$build/corvane" run --package "$1" --data-dir "$work/data" --settings examples/minimal/settings.json \
      --consent accept --fast --frames 4 > "$work/run.log"
    end=$(now)
    grep -q "minimal: OnInitOK" "$work/run.log" || { echo "no OnInitOK line" >&2; exit 1; }
    [ -f "$work/data/LuaScripts/lua/Data/blob200.lua" ] || { echo "the archive was not unpacked" >&2; exit 1; }
    times+=($(( (end - start) / 1000 )))
  done
  median "${times[@]}"
}
aes=$(host_runs "$work/out/game.apk")
h=$(host_runs "$work/trad.apk")
floor=()
for i in $(seq "$runs"); do
  rm -rf "$work/unzipped"
  start=$(now)
  unzip -q -o -P "$password" "$work/trad.zip" -d "$work/unzipped"
  "$work/bare"
  end=$(now)
  floor+=($(( (end - start) / 1000 )))
done
f=$(median "${floor[@]}")
size=$(stat -c %s "$work/trad.zip")
echo "archive $((size / 1024 / 1024)) MiB (zip -P): start to OnInitOK median $h us;" \
  "unzip -P + bare LuaJIT median $f us; ratio $(python3 -c "print(f'{$h/$f:.2f}')")"
echo "the packer's AES archive ($(( $(stat -c %s "$archive") / 1024 / 1024 )) MiB): start to OnInitOK median $aes us"
