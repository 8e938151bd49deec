#!/usr/bin/env bash
# The peer table: each of our benchmarks beside its peer (libzip's zip_open with every name,
# a common logging library's basic file sink, a raw read of the same package window, the word
# filter's own 4 KiB rate, a raw lua_CFunction for a static host call and a bare __index C
# function for a field read through a host object), measured in one run with the repetitions of
# all of them in random interleaved order. Prints one RATIO line per row for bench/ratio_table.py (min and median of
# ours and of the peer, in seconds; for the filter: seconds per byte at 256 KiB against seconds
# per byte at 4 KiB; for the binding: seconds per call). Exits 1 when the run failed or a row's benchmark is missing. Content is made
# at bench time: packages of real-sized entries (1-64 KiB, 8 KiB on average, up to 417 MB),
# a 64 MiB bundle of 64 assets, chat text built into 4 KiB and 256 KiB texts.
#   bench/peer_ratios.sh [build dir] [repetitions]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build-release}/bench/corvane_bench"
reps="${2:-5}"
[ -x "$bench" ] || { echo "build $bench first (scripts/bench.sh builds build-release)" >&2; exit 1; }
out="$(mktemp)"
log="$(mktemp)"
trap 'rm -f "$out" "$log"' EXIT
filter='BM_UpdateApkIndex|BM_LogSystemFileFlushEveryLine|BM_SpdlogBasicFileFlushEveryLine|BM_BundleAsyncLoadFromPackageWindow|BM_BundleRawReadOfTheSameWindow|BM_WordFilter_LongText|^BM_Lua(StaticCall|PropertyRead)(Bound|Raw)$'
TZ=UTC "$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json >"$log" 2>&1 ||
  { cat "$log" >&2; echo "bench/peer_ratios.sh: the benchmark run failed (output above)" >&2; exit 1; }
python3 - "$out" <<'PY'
import json, statistics, sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration" or b.get("error_occurred"):
        continue
    # Seconds per run, for the filter seconds per byte, for the binding seconds per call (each of
    # its iterations makes 1000 calls from Lua).
    if b["run_name"].startswith("BM_WordFilter_LongText"):
        value = 1.0 / b["bytes_per_second"]
    else:
        value = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        if b["run_name"].startswith("BM_Lua"):
            value /= 1000
    runs.setdefault(b["run_name"], []).append(value)

rows = [
    ("package index, 50 000 entries of 16 B", "BM_UpdateApkIndex50000", "BM_UpdateApkIndex50000LibzipOpen", "<= 0.5"),
    ("package index, 200 real-sized entries", "BM_UpdateApkIndexRealSized/200", "BM_UpdateApkIndexRealSizedLibzipOpen/200", "<= 0.5"),
    ("package index, 5 000 real-sized entries", "BM_UpdateApkIndexRealSized/5000", "BM_UpdateApkIndexRealSizedLibzipOpen/5000", "<= 0.5"),
    ("package index, 50 000 real-sized (417 MB)", "BM_UpdateApkIndexRealSized/50000", "BM_UpdateApkIndexRealSizedLibzipOpen/50000", "<= 0.5"),
    ("log line flushed per line vs file sink", "BM_LogSystemFileFlushEveryLine", "BM_SpdlogBasicFileFlushEveryLine", "<= 1.0"),
    ("bundle load vs raw read of the window", "BM_BundleAsyncLoadFromPackageWindow", "BM_BundleRawReadOfTheSameWindow", "<= 1.2"),
    ("word filter, 256 KiB vs 4 KiB per byte", "BM_WordFilter_LongText/262144", "BM_WordFilter_LongText/4096", "<= 1.25"),
    ("Lua -> host static call vs raw lua_CFunction", "BM_LuaStaticCallBound", "BM_LuaStaticCallRaw", "<= 1.3"),
    ("Lua -> host property read vs raw __index", "BM_LuaPropertyReadBound", "BM_LuaPropertyReadRaw", "<= 1.5"),
]

status = 0
for title, ours, peer, target in rows:
    if ours not in runs or peer not in runs:
        print(f"bench/peer_ratios.sh: {title}: no result for {ours if ours not in runs else peer}", file=sys.stderr)
        status = 1
        continue
    a, b = runs[ours], runs[peer]
    print("\t".join(["RATIO", title] + [repr(v) for v in (min(a), statistics.median(a), min(b), statistics.median(b))] + [target]))
sys.exit(status)
PY
