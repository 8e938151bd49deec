#!/usr/bin/env bash
# Interoperability run (not part of CI): `corvane update` against real servers from Debian, on
# loopback: apache2, lighttpd and nginx as origins, and an nginx caching edge (proxy_cache and
# the slice module) in front of the nginx origin. For each server:
#   1. a device updates to release 1 at concurrency 1,
#   2. another one at concurrency 4,
#   3. the server's folder changes 30 files in place (release 2) and the concurrency-4 device
#      updates again (behind the warm edge this must fail naming the file, never apply old bytes),
#   4. release 2 in its own versioned folder, for a copy of that device as it was before step 3.
# It prints one table: byte-exact or the failure, the exit status, the time relative to plain
# nginx in the same step. Releases are signed and devices verify them (update.publicKey).
#
#   scripts/interop.sh [path/to/corvane]      (default: build/corvane)
#
# Installs apache2, lighttpd and nginx-light with apt-get when they are missing (as root), without
# starting their system services; every server it starts runs from a temporary folder on a free
# loopback port and is stopped at the end.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CORVANE="$(realpath "${1:-$ROOT/build/corvane}")"
[ -x "$CORVANE" ] || { echo "interop.sh: $CORVANE is not an executable; build first or pass the binary" >&2; exit 2; }

# --- servers from Debian -------------------------------------------------------------------
missing=()
command -v apache2 >/dev/null || [ -x /usr/sbin/apache2 ] || missing+=(apache2)
command -v lighttpd >/dev/null || [ -x /usr/sbin/lighttpd ] || missing+=(lighttpd)
[ -x /usr/sbin/nginx ] || missing+=(nginx-light)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]} (Debian)"
  # Keep the packages' own services from starting while they are installed.
  policy_added=0
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d && policy_added=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null
  [ "$policy_added" = 1 ] && rm -f /usr/sbin/policy-rc.d
fi
/usr/sbin/nginx -V 2>&1 | grep -q -- --with-http_slice_module ||
  { echo "interop.sh: this nginx has no slice module; the caching edge needs it" >&2; exit 2; }

WORK="$(mktemp -d /tmp/corvane-interop-XXXXXX)"
chmod 755 "$WORK"  # apache2's worker runs as nobody and reads the folder
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -f "$WORK/apache2/pid" ] && kill "$(cat "$WORK/apache2/pid")" 2>/dev/null || true
  sleep 0.2
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_port() {
  for _ in $(seq 1 200); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1',$1),0.2)" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "interop.sh: nothing answers on port $1 ($2); its log: $3" >&2; cat "$3" >&2 || true; exit 1
}

# --- releases ---------------------------------------------------------------------------------
# 32 bundles of text, a few of them several 64 KiB pieces long; release 2 changes 30 of them
# (every second one grows) and the build configuration.
write_source() {  # version changed
  python3 - "$WORK/src" "$1" "$2" <<'EOF'
import json, os, random, shutil, sys
src, version, changed = sys.argv[1], sys.argv[2], int(sys.argv[3])
shutil.rmtree(src, ignore_errors=True)
os.makedirs(src + "/Assets/Data"); os.makedirs(src + "/Assets/AppRes/_BuildConfig")
bundles = [{"name": "common", "assets": ["Assets/AppRes"]}]
for i in range(32):
    own = i < changed
    rng = random.Random(f"{version}-{i}" if own else str(i))
    size = (150000 if i % 8 == 0 else 1000 + 97 * i) + (10 if own and i % 2 == 0 else 0)
    open(f"{src}/Assets/Data/f{i}.txt", "w").write("".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(size)))
    bundles.append({"name": f"b{i}", "assets": [f"Assets/Data/f{i}.txt"]})
json.dump({"appVer": "1.0.0", "resVer": version}, open(src + "/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "w"))
json.dump({"buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "bundles": bundles}, open(src + "/pack.json", "w"))
EOF
}
"$CORVANE" keygen -o "$WORK/keys/release.key" >/dev/null
PUBLIC_KEY="$(cat "$WORK/keys/release.key.pub")"
write_source 1.0.0 0
"$CORVANE" pack "$WORK/src" -o "$WORK/rel1" --sign-key "$WORK/keys/release.key" -q
write_source 1.0.10 30
"$CORVANE" pack "$WORK/src" -o "$WORK/rel2" --sign-key "$WORK/keys/release.key" -q
"$CORVANE" pack "$WORK/src" -o "$WORK/rel2v" --sign-key "$WORK/keys/release.key" --versioned -q
cat > "$WORK/settings.json" <<EOF
{ "update": { "publicKey": "$PUBLIC_KEY" },
  "net": { "retryDelaySeconds": 0.01, "retryDelayMaxSeconds": 0.05 } }
EOF

SERVERS=(nginx apache2 lighttpd edge)
for s in "${SERVERS[@]}"; do
  mkdir -p "$WORK/www/$s"
  cp -r "$WORK/rel1/server" "$WORK/www/$s/game"
done
chmod -R a+rX "$WORK/www"

# --- origins ----------------------------------------------------------------------------------
declare -A BASE
mkdir -p "$WORK/nginx" "$WORK/edge" "$WORK/apache2" "$WORK/lighttpd"
NGINX_PORT="$(free_port)"
cat > "$WORK/nginx/nginx.conf" <<EOF
daemon off; master_process off; worker_processes 1;
pid $WORK/nginx/pid; error_log $WORK/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off; default_type application/octet-stream;
  client_body_temp_path $WORK/nginx/body; proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fcgi; uwsgi_temp_path $WORK/nginx/uwsgi; scgi_temp_path $WORK/nginx/scgi;
  server { listen 127.0.0.1:$NGINX_PORT; root $WORK/www; }
}
EOF
/usr/sbin/nginx -p "$WORK/nginx/" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" & PIDS+=($!)
wait_port "$NGINX_PORT" nginx "$WORK/nginx/error.log"
BASE[nginx]="http://127.0.0.1:$NGINX_PORT/nginx/game"

EDGE_PORT="$(free_port)"
cat > "$WORK/edge/nginx.conf" <<EOF
daemon off; master_process off; worker_processes 1;
pid $WORK/edge/pid; error_log $WORK/edge/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $WORK/edge/body; proxy_temp_path $WORK/edge/proxy;
  fastcgi_temp_path $WORK/edge/fcgi; uwsgi_temp_path $WORK/edge/uwsgi; scgi_temp_path $WORK/edge/scgi;
  proxy_cache_path $WORK/edge/cache levels=1:2 keys_zone=edge:10m max_size=1g inactive=1d use_temp_path=off;
  server {
    listen 127.0.0.1:$EDGE_PORT;
    # The lists are never cached (docs/deploying.md); content files are, in 64 KiB slices.
    location ~ /(_list|_sums|_sums\.sig)\$ {
      proxy_pass http://127.0.0.1:$NGINX_PORT; proxy_http_version 1.1; proxy_set_header Connection "";
    }
    location / {
      slice 65536; proxy_cache edge; proxy_cache_key \$uri\$is_args\$args\$slice_range;
      proxy_set_header Range \$slice_range; proxy_cache_valid 200 206 1d;
      proxy_pass http://127.0.0.1:$NGINX_PORT; proxy_http_version 1.1; proxy_set_header Connection "";
    }
  }
}
EOF
/usr/sbin/nginx -p "$WORK/edge/" -c "$WORK/edge/nginx.conf" -e "$WORK/edge/error.log" & PIDS+=($!)
wait_port "$EDGE_PORT" "nginx edge" "$WORK/edge/error.log"
BASE[edge]="http://127.0.0.1:$EDGE_PORT/edge/game"

APACHE_PORT="$(free_port)"
MODS=/usr/lib/apache2/modules
cat > "$WORK/apache2/apache2.conf" <<EOF
ServerRoot "$WORK/apache2"
ServerName 127.0.0.1
Listen 127.0.0.1:$APACHE_PORT
PidFile "$WORK/apache2/pid"
ErrorLog "$WORK/apache2/error.log"
User nobody
Group nogroup
LoadModule mpm_event_module $MODS/mod_mpm_event.so
LoadModule authz_core_module $MODS/mod_authz_core.so
DocumentRoot "$WORK/www"
<Directory "$WORK/www">
  Require all granted
</Directory>
EOF
APACHE_RUN_DIR="$WORK/apache2" APACHE_LOCK_DIR="$WORK/apache2" /usr/sbin/apache2 -f "$WORK/apache2/apache2.conf" -k start
wait_port "$APACHE_PORT" apache2 "$WORK/apache2/error.log"
BASE[apache2]="http://127.0.0.1:$APACHE_PORT/apache2/game"

LIGHTTPD_PORT="$(free_port)"
chmod 777 "$WORK/lighttpd"  # it writes its log after giving up root
cat > "$WORK/lighttpd/lighttpd.conf" <<EOF
server.document-root = "$WORK/www"
server.bind = "127.0.0.1"
server.port = $LIGHTTPD_PORT
server.pid-file = "$WORK/lighttpd/pid"
server.errorlog = "$WORK/lighttpd/error.log"
server.username = "nobody"
server.groupname = "nogroup"
EOF
/usr/sbin/lighttpd -D -f "$WORK/lighttpd/lighttpd.conf" & PIDS+=($!)
wait_port "$LIGHTTPD_PORT" lighttpd "$WORK/lighttpd/error.log"
BASE[lighttpd]="http://127.0.0.1:$LIGHTTPD_PORT/lighttpd/game"

# --- runs -------------------------------------------------------------------------------------
# Whether the device's overlay holds exactly the release in the server folder (empty package).
byte_exact() {  # device server
  python3 - "$1/download" "$2" <<'EOF'
import os, sys
overlay, server = sys.argv[1], sys.argv[2]
names = ["_list"] + [l.split("/")[0] for l in open(server + "/_list").read().splitlines() if l]
for n in names:
    p = os.path.join(overlay, n)
    if not os.path.exists(p): print(f"{n} is missing"); sys.exit(1)
    if open(p, "rb").read() != open(os.path.join(server, n), "rb").read(): print(f"{n} differs"); sys.exit(1)
extra = set(os.listdir(overlay)) - set(names)
if extra: print("the overlay also holds " + ", ".join(sorted(extra))); sys.exit(1)
EOF
}

declare -A RESULT STATUS ELAPSED
run() {  # server step url device concurrency expected-server-folder
  local s=$1 step=$2 url=$3 device=$4 c=$5 expect=$6 start end code out
  start=$(date +%s.%N)
  set +e
  out="$("$CORVANE" update --url "$url" --data-dir "$device" --concurrency "$c" --give-up 1 \
      --settings "$WORK/settings.json" 2>&1 >/dev/null)"
  code=$?
  set -e
  end=$(date +%s.%N)
  ELAPSED[$s,$step]=$(python3 -c "print($end - $start)")
  STATUS[$s,$step]=$code
  if [ "$code" = 0 ]; then
    RESULT[$s,$step]="$(byte_exact "$device" "$expect" && echo byte-exact || true)"
  else
    RESULT[$s,$step]="$(printf '%s' "$out" | grep 'corvane update:' | tail -1 | sed 's/^corvane update: //' | cut -c1-110)"
  fi
}

STEPS=("c=1" "c=4" "30 in place" "versioned")
for s in "${SERVERS[@]}"; do
  run "$s" "c=1" "${BASE[$s]}" "$WORK/dev/$s-1" 1 "$WORK/rel1/server"
  run "$s" "c=4" "${BASE[$s]}" "$WORK/dev/$s-4" 4 "$WORK/rel1/server"
  cp -a "$WORK/dev/$s-4" "$WORK/dev/$s-v"
done
# The origins change 30 files in place; the edge's origin folder too, behind its warm cache.
for s in "${SERVERS[@]}"; do
  cp -r "$WORK/rel2/server/." "$WORK/www/$s/game/"
  cp -r "$WORK/rel2v/server/1.0.10" "$WORK/www/$s/game/1.0.10"
done
chmod -R a+rX "$WORK/www"
for s in "${SERVERS[@]}"; do
  run "$s" "30 in place" "${BASE[$s]}" "$WORK/dev/$s-4" 4 "$WORK/rel2/server"
  run "$s" "versioned" "${BASE[$s]}/1.0.10" "$WORK/dev/$s-v" 4 "$WORK/rel2v/server/1.0.10"
done

printf '\n%-9s | %-11s | %-4s | %-16s | %s\n' server step exit "time (vs nginx)" result
printf -- '----------+-------------+------+------------------+----------------------------------------------\n'
for s in "${SERVERS[@]}"; do
  for step in "${STEPS[@]}"; do
    time=$(python3 -c "print('%.2fs (%.2fx)' % (${ELAPSED[$s,$step]}, ${ELAPSED[$s,$step]} / max(${ELAPSED[nginx,$step]}, 1e-6)))")
    printf '%-9s | %-11s | %-4s | %-16s | %s\n' "$s" "$step" "${STATUS[$s,$step]}" "$time" "${RESULT[$s,$step]}"
  done
done
