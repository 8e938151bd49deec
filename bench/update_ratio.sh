#!/usr/bin/env bash
# Many-file updates beside their peers, on content made at bench time and served by a real
# nginx on loopback (sendfile, keep-alive):
#   set A  512 MiB in 201 files of mixed sizes (1 KB - 64 MiB), in shuffled order
#   set B  64 MiB in 200 files of mixed sizes (1 KB - 4 MiB)
# Timed, interleaved round by round (the order rotates each round), each on a fresh data
# folder:
#   ours   corvane update --fps 0 --concurrency 4 --download-only   (list, plan, ranged
#          transfer, every staged file hashed against its list entry; the apply is left out,
#          since no peer copies its files a second time)
#   loop   bench's update_loop: the same protocol as a plain libcurl-multi loop (64 KiB ranges,
#          files in list order, 4 in flight, pwrite, handles reused), given the list
#   loop --md5   the same loop also checking every file's MD5 on its one thread, as ours does
#          (set A only)
#   aria2c aria2c -x4 -s4 -j4 fetching every file of the set (set A only)
# and on set B at phone pacing, corvane update --fps 60 --stats: pieces written per frame, from
# the first frame to the end of the transfer.
# Prints a human table and the machine lines of scripts/bench.sh's table (RATIO, METRIC, SKIP).
#
#   bench/update_ratio.sh [BUILD_DIR] [REPETITIONS]     (default build-release, 5)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(realpath "${1:-$ROOT/build-release}")"
REPS="${2:-5}"
CORVANE="$BUILD/corvane"
LOOP="$BUILD/bench/update_loop"
# Brings the two programs up to date when BUILD_DIR is a configured build folder.
if [ -f "$BUILD/CMakeCache.txt" ]; then cmake --build "$BUILD" --parallel 6 --target corvane update_loop >/dev/null; fi
for program in "$CORVANE" "$LOOP"; do
  [ -x "$program" ] || { echo "update_ratio.sh: $program is missing; build the corvane and update_loop targets in $BUILD" >&2; exit 1; }
done
[ -x /usr/sbin/nginx ] || { echo "update_ratio.sh: nginx is missing (scripts/deps.sh installs it)" >&2; exit 1; }
[ "$REPS" -ge 5 ] 2>/dev/null || { echo "update_ratio.sh: at least 5 repetitions, not '$REPS'" >&2; exit 2; }
ARIA2="$(command -v aria2c || true)"

WORK="$(mktemp -d /tmp/corvane-update-ratio-XXXXXX)"
NGINX_PID=""
cleanup() {
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# --- content ---------------------------------------------------------------------------------
# Sizes drawn log-uniformly (a few large bundles, many small files), scaled so that the set has
# exactly its total, in random list order; the bytes are random (bundles are mostly compressed).
python3 - "$WORK/www" <<'EOF'
import hashlib, math, os, random, sys
www = sys.argv[1]

def sizes(rng, count, smallest, largest, total):
    # One file at each end of the range, the rest log-uniform, scaled to the total.
    draws = [rng.random() for _ in range(count - 2)]
    def make(scale):
        return [min(largest, max(smallest, int(scale * math.exp(math.log(smallest) + d * (math.log(largest) - math.log(smallest))))))
                for d in draws]
    lo, hi = 0.0, 1.0
    while sum(make(hi)) < total - smallest - largest: hi *= 2
    for _ in range(100):
        mid = (lo + hi) / 2
        if sum(make(mid)) < total - smallest - largest: lo = mid
        else: hi = mid
    rest = make(hi)
    rest[rest.index(max(rest))] -= sum(rest) + smallest + largest - total
    out = rest + [smallest, largest]
    rng.shuffle(out)
    assert sum(out) == total and min(out) >= smallest and max(out) <= largest, (sum(out), min(out), max(out))
    return out

for name, count, smallest, largest, total, seed in (("a", 201, 1000, 64 << 20, 512 << 20, 18),
                                                     ("b", 200, 1000, 4 << 20, 64 << 20, 19)):
    rng = random.Random(seed)
    folder = os.path.join(www, name)
    os.makedirs(folder)
    lines = []
    for i, size in enumerate(sizes(rng, count, smallest, largest, total)):
        data = os.urandom(size)
        file = f"bundle_{i:03d}.ab"
        open(os.path.join(folder, file), "wb").write(data)
        lines.append(f"{file}/{size}/{hashlib.md5(data).hexdigest()}\r\n")
    open(os.path.join(folder, "_list"), "w", newline="").write("".join(lines))
EOF

# --- the server ------------------------------------------------------------------------------
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
PORT="$(free_port)"
mkdir -p "$WORK/nginx"
cat > "$WORK/nginx/nginx.conf" <<EOF
daemon off; master_process off; worker_processes 1;
pid $WORK/nginx/pid; error_log $WORK/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off; default_type application/octet-stream;
  sendfile on; tcp_nopush on; tcp_nodelay on;
  keepalive_requests 1000000; keepalive_timeout 60s;
  client_body_temp_path $WORK/nginx/body; proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fcgi; uwsgi_temp_path $WORK/nginx/uwsgi; scgi_temp_path $WORK/nginx/scgi;
  server { listen 127.0.0.1:$PORT; root $WORK/www; }
}
EOF
/usr/sbin/nginx -p "$WORK/nginx/" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/error.log" &
NGINX_PID=$!
for _ in $(seq 1 200); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1',$PORT),0.2)" 2>/dev/null && break
  sleep 0.05
done
BASE="http://127.0.0.1:$PORT"

# --- one timed run ---------------------------------------------------------------------------
# run SET WHO: prints the seconds the command took; a failed command ends the script.
run() {
  local set="$1" who="$2" out="$WORK/out" log="$WORK/run.log" start end
  rm -rf "$out"
  mkdir -p "$out"
  case "$who" in
    ours) local cmd=("$CORVANE" update --url "$BASE/$set" --data-dir "$out" --concurrency 4 --fps 0 --download-only) ;;
    loop) local cmd=("$LOOP" --url "$BASE/$set" --list "$WORK/www/$set/_list" --out "$out" --concurrency 4) ;;
    loopmd5) local cmd=("$LOOP" --url "$BASE/$set" --list "$WORK/www/$set/_list" --out "$out" --concurrency 4 --md5) ;;
    aria2)
      python3 - "$WORK/www/$set/_list" "$BASE/$set" > "$WORK/aria2.input" <<'EOF'
import sys
for line in open(sys.argv[1]).read().splitlines():
    if line:
        name = line.split("/")[0]
        print(f"{sys.argv[2]}/{name}\n  out={name}")
EOF
      local cmd=("$ARIA2" -x4 -s4 -j4 -i "$WORK/aria2.input" -d "$out" --file-allocation=none --allow-overwrite=true
                 --auto-file-renaming=false --console-log-level=error --summary-interval=0 -q) ;;
  esac
  start=$EPOCHREALTIME
  if ! "${cmd[@]}" >"$log" 2>&1; then
    echo "update_ratio.sh: the run failed: ${cmd[*]}" >&2
    cat "$log" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  python3 -c "print(f'{$end - $start:.6f}')"
}

# check SET WHO: the first run of each command must leave every file of the set byte-exact.
check() {
  local set="$1" who="$2"
  python3 - "$WORK/www/$set" "$WORK/out" "$who" <<'EOF'
import hashlib, os, sys
www, out, who = sys.argv[1:]
for line in open(os.path.join(www, "_list")).read().splitlines():
    if not line: continue
    name, size, md5 = line.split("/")
    path = os.path.join(out, {"ours": "update/" + name + ".update", "loop": name + ".update",
                              "loopmd5": name + ".update", "aria2": name}[who])
    if not os.path.exists(path) or hashlib.md5(open(path, "rb").read()).hexdigest() != md5:
        sys.exit(f"update_ratio.sh: {who} did not stage {name} byte-exact ({path})")
EOF
}

peers=(ours loop loopmd5)
if [ -n "$ARIA2" ]; then peers+=(aria2); fi
# Set B is timed against the plain loop only.
only_a() { [ "$1" = aria2 ] || [ "$1" = loopmd5 ]; }
declare -A TIMES
for set in a b; do
  for who in "${peers[@]}"; do
    [ "$set" = b ] && only_a "$who" && continue
    run "$set" "$who" >/dev/null  # warm-up, and the byte-exact check
    check "$set" "$who"
  done
done
for ((round = 0; round < REPS; ++round)); do
  for set in a b; do
    for ((k = 0; k < ${#peers[@]}; ++k)); do
      who="${peers[$(((k + round) % ${#peers[@]}))]}"
      [ "$set" = b ] && only_a "$who" && continue
      TIMES[$set.$who]+="$(run "$set" "$who") "
    done
  done
done

# Phone pacing on set B: pieces per frame from --stats.
PACED=""
for ((round = 0; round < REPS; ++round)); do
  rm -rf "$WORK/out"
  line="$("$CORVANE" update --url "$BASE/b" --data-dir "$WORK/out" --concurrency 4 --fps 60 --download-only --stats 2>/dev/null |
          grep '^pieces: ' || true)"
  [ -n "$line" ] || { echo "update_ratio.sh: corvane update --stats printed no pieces line" >&2; exit 1; }
  PACED+="$(echo "$line" | sed -E 's/.*\(([0-9.]+) per frame\).*/\1/') "
done

python3 - "${TIMES[a.ours]}" "${TIMES[a.loop]}" "${TIMES[a.aria2]:-}" "${TIMES[b.ours]}" "${TIMES[b.loop]}" "$PACED" \
  "${TIMES[a.loopmd5]}" "$WORK/www/b/_list" <<'EOF'
import math, statistics, sys
a_ours, a_loop, a_aria, b_ours, b_loop, paced, a_loopmd5 = ([float(x) for x in arg.split()] for arg in sys.argv[1:8])
# What files strictly in turn allow at 4 in flight, one round trip per frame.
sizes = [int(l.split("/")[1]) for l in open(sys.argv[8]).read().splitlines() if l]
pieces = sum(math.ceil(s / 65536) for s in sizes)
ceiling = pieces / sum(math.ceil(math.ceil(s / 65536) / 4) for s in sizes)

def ms(x): return f"{x * 1000:8.1f}"
print(f"{'many-file update (seconds)':52} {'ours min':>9} {'ours med':>9} {'peer min':>9} {'peer med':>9} {'min':>6} {'median':>7}  target")
rows = [("update 512 MiB/201 files c4 vs same-protocol loop", a_ours, a_loop, "<= 1.1"),
        ("update 512 MiB/201 files c4 vs that loop checking MD5", a_ours, a_loopmd5, "<= 1.1"),
        ("update 512 MiB/201 files c4 vs aria2c -x4 -s4 -j4", a_ours, a_aria, "<= 0.7"),
        ("update 64 MiB/200 files c4 vs same-protocol loop", b_ours, b_loop, "<= 1.1")]
machine = []
for title, ours, peer, target in rows:
    if not peer:
        print(f"{title:52} skipped: aria2c is not installed")
        machine.append(f"SKIP\t{title}\taria2c is not installed (scripts/deps.sh --bench installs it)")
        continue
    print(f"{title:52} {ms(min(ours))} {ms(statistics.median(ours))} {ms(min(peer))} {ms(statistics.median(peer))} "
          f"{min(ours) / min(peer):6.2f} {statistics.median(ours) / statistics.median(peer):7.2f}  {target}")
    machine.append(f"RATIO\t{title}\t{min(ours):.6f}\t{statistics.median(ours):.6f}\t{min(peer):.6f}\t{statistics.median(peer):.6f}\t{target}")
spread = statistics.median(a_ours) / min(a_ours)
peers = f"; the loop's own {statistics.median(a_loop) / min(a_loop):.2f}"
if a_aria: peers += f", aria2c's {statistics.median(a_aria) / min(a_aria):.2f}"
print(f"{'update 512 MiB/201 files c4, median / min':52} {spread:.2f}  (target <= 1.2{peers})")
machine.append(f"METRIC\tupdate 512 MiB/201 files c4, median / min\t{spread:.3f}\t<= 1.2")
print(f"{'update --fps 60, 64 MiB/200 files, pieces per frame':52} median {statistics.median(paced):.2f}, "
      f"min {min(paced):.2f}, max {max(paced):.2f} of at most {ceiling:.2f} for files in turn  (target >= 2.5)")
machine.append(f"METRIC\tupdate --fps 60, 64 MiB/200 files, pieces per frame\t{statistics.median(paced):.3f}\t>= 2.5")
print("\n".join(machine))
EOF
