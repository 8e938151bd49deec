# Shared by the start-up benchmarks (sourced): the peer's pieces and the package they compare.
#   startup_prepare SRC_FOLDER SETTINGS_JSON BUILD WORK
# packs SRC_FOLDER with the host, then sets
#   password  the script archive's password from SETTINGS_JSON
#   bare      a bare LuaJIT start (new state, standard libraries, close: what `luajit -e ''`
#             does; Debian's luajit executable package would remove the development package)
#   trad_zip  the scripts of SRC_FOLDER/Lua as a `zip -P` archive (traditional encryption:
#             Debian's unzip cannot read the packer's AES entries)
#   trad_apk  the host's package with trad_zip in place of the packer's archive, so both sides
#             unpack the very same archive
startup_prepare() {
  local src="$1" settings="$2" build="$3" work="$4"
  "$build/corvane" pack "$src" -o "$work/out" --settings "$settings" -q
  password=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["secrets"]["scriptArchivePassword"])' \
    "$settings")
  cat > "$work/bare.c" <<'C'
#include <lauxlib.h>
#include <lualib.h>
int main(void) { lua_State* L = luaL_newstate(); luaL_openlibs(L); lua_close(L); return 0; }
C
  bare="$work/bare"
  cc -O2 -o "$bare" "$work/bare.c" $(pkg-config --cflags --libs luajit)
  trad_zip="$work/trad.zip"
  (cd "$src/Lua" && zip -q -r -P "$password" "$trad_zip" .)
  trad_apk="$work/trad.apk"
  cp "$work/out/game.apk" "$trad_apk"
  mkdir -p "$work/apkdir/assets/bundles"
  cp "$trad_zip" "$work/apkdir/assets/bundles/_wyp.zip"
  (cd "$work/apkdir" && zip -q -0 "$trad_apk" assets/bundles/_wyp.zip)
}
