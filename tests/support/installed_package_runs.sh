#!/usr/bin/env bash
# The Debian package and `cmake --install` give a corvane that runs on its own: the .deb made
# by cpack is unpacked into an empty root (as dpkg would install it), and the build is installed
# under another prefix; each installed program runs its installed demo from a working directory
# outside both trees, with no CORVANE_DATA_DIR, and must find its own data (the word list the
# demo's scripts filter with).
#   installed_package_runs.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
unset CORVANE_DATA_DIR

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/pkg/corvane_*.deb)
dpkg-deb -f "$deb" Depends | grep -q "libluajit" || { echo "the package does not depend on LuaJIT: $(dpkg-deb -f "$deb" Depends)"; exit 1; }
dpkg-deb -x "$deb" "$tmp/root"
cmake --install "$build" --prefix "$tmp/opt/corvane" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }

check() {  # PREFIX
  local prefix="$1" data="$tmp/data-$RANDOM"
  for f in bin/corvane share/corvane/wordfilter/words.txt share/corvane/demo/game.apk \
           share/corvane/examples/minimal/pack.json share/doc/corvane/settings.md share/doc/corvane/README.md; do
    [ -e "$prefix/$f" ] || { echo "not installed: $prefix/$f"; exit 1; }
  done
  out=$(cd / && "$prefix/bin/corvane" run --package "$prefix/share/corvane/demo/game.apk" \
          --settings "$prefix/share/corvane/demo/settings.json" --data-dir "$data" --consent accept \
          --fast --frames 600 2>&1) || { echo "the installed demo failed under $prefix: $out"; exit 1; }
  for want in "demo: OnInitOK" "demo: word filter: 来**玩" "demo: scene loaded"; do
    grep -qF "$want" <<<"$out" || { echo "no \"$want\" from the demo under $prefix:"; echo "$out"; exit 1; }
  done
  if grep -q "not found; looked in" <<<"$out"; then echo "data not found under $prefix: $out"; exit 1; fi
  # The installed example sources pack and run too.
  (cd / && "$prefix/bin/corvane" pack "$prefix/share/corvane/examples/minimal" -o "$tmp/minimal-$RANDOM" \
     --settings "$prefix/share/corvane/examples/minimal/settings.json" -q) || { echo "packing the installed example failed"; exit 1; }
}
check "$tmp/root/usr"
check "$tmp/opt/corvane"
echo ok
