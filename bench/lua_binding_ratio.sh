#!/usr/bin/env bash
# The binding layer beside a raw lua_CFunction: a static host call from Lua through the class
# registry against a bare C function doing the same addition, and a field read through a host
# object against a bare __index C function on a userdata. The repetitions of all four run in
# one benchmark process in random interleaved order. Prints min and median per call and the
# ratio of ours to the raw one, and one RATIO line per row for the bench table:
#   RATIO<TAB>title<TAB>ours_min_s<TAB>ours_median_s<TAB>peer_min_s<TAB>peer_median_s<TAB>target
#   bench/lua_binding_ratio.sh [RELEASE_BUILD_DIR (build-release)] [repetitions (5)]
set -euo pipefail
build="${1:-build-release}"
reps="${2:-5}"
bench="$build/bench/corvane_bench"
if [ ! -x "$bench" ]; then
  echo "bench/lua_binding_ratio.sh: $bench not found; build it first (scripts/bench.sh builds it)" >&2
  exit 1
fi
if [ "$reps" -lt 5 ]; then
  echo "bench/lua_binding_ratio.sh: at least 5 repetitions are needed for a median, got $reps" >&2
  exit 1
fi
out="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$out" "$log"' EXIT
filter='^BM_Lua(StaticCall|PropertyRead)(Bound|Raw)$'
TZ=UTC "$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json >"$log" 2>&1 ||
  { cat "$log" >&2; echo "bench/lua_binding_ratio.sh: the benchmark run failed (output above)" >&2; exit 1; }
python3 - "$out" <<'PY'
import json, statistics, sys

# Each of these benchmarks makes 1000 calls from Lua per iteration.
CALLS = 1000
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"):
        continue
    seconds = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    runs.setdefault(b["run_name"], []).append(seconds / CALLS)

rows = [
    ("Lua -> host static call vs raw lua_CFunction", "BM_LuaStaticCallBound", "BM_LuaStaticCallRaw", "<= 1.3"),
    ("Lua -> host property read vs raw __index", "BM_LuaPropertyReadBound", "BM_LuaPropertyReadRaw", "<= 1.5"),
]

print()
print(f"{'binding (ours / raw, per call)':46} {'ours min':>9} {'ours med':>9} {'raw min':>9} {'raw med':>9} "
      f"{'min':>6} {'median':>7}  target")
status = 0
for title, ours, peer, target in rows:
    if ours not in runs or peer not in runs:
        print(f"{title:46} missing: {ours if ours not in runs else peer}", file=sys.stderr)
        status = 1
        continue
    a, b = runs[ours], runs[peer]
    print(f"{title:46} {min(a) * 1e9:7.1f}ns {statistics.median(a) * 1e9:7.1f}ns {min(b) * 1e9:7.1f}ns "
          f"{statistics.median(b) * 1e9:7.1f}ns {min(a) / min(b):6.2f} {statistics.median(a) / statistics.median(b):7.2f}"
          f"  {target}")
    print(f"RATIO\t{title}\t{min(a):.6g}\t{statistics.median(a):.6g}\t{min(b):.6g}\t{statistics.median(b):.6g}\t{target}")
sys.exit(status)
PY
