#!/usr/bin/env python3
"""Runs every peer-comparison script and prints one table of their rows.

    bench/ratio_table.py [--scripts-dir DIR] BUILD_DIR REPETITIONS

The scripts are DIR/peer_ratios.sh and every DIR/*_ratio*.sh (DIR defaults to this file's folder),
run one after another as `SCRIPT BUILD_DIR REPETITIONS`. Their human text passes through as it
comes; besides it, each prints one machine line per table row, fields separated by tabs:

    RATIO   title  ours_min_s  ours_median_s  peer_min_s  peer_median_s  target
    METRIC  title  value  target
    SKIP    title  why

Times are seconds; a ratio is ours / peer, so lower is better. A target is a comparison such as
`<= 1.1` or `>= 2.5` (a trailing `x` is allowed). A RATIO row meets its target when the ratio of
medians does; when only the ratio of mins does, it says "min only". A METRIC row compares its value.

Exit status: 0 when every script ran and every machine line was well formed, whether or not the
targets were met (the table says that); 1 when a measurement failed: a script exited non-zero,
printed a malformed machine line, or printed no row at all. Each failure is a row of the table
naming the script and what went wrong.
"""

import argparse
import glob
import math
import os
import re
import subprocess
import sys

TARGET = re.compile(r"^\s*(<=|>=|<|>|≤|≥)\s*([0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*[x×]?\s*$")
OPERATORS = {
    "<=": lambda v, t: v <= t,
    "≤": lambda v, t: v <= t,
    ">=": lambda v, t: v >= t,
    "≥": lambda v, t: v >= t,
    "<": lambda v, t: v < t,
    ">": lambda v, t: v > t,
}


def meets(value, target):
    """True or False when `target` is a comparison, None when it is text the table cannot judge."""
    m = TARGET.match(target)
    if not m or value is None or math.isnan(value):
        return None
    return OPERATORS[m.group(1)](value, float(m.group(2)))


def seconds(text):
    """A time field as a positive finite float, or None."""
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) and value > 0 else None


def fmt_time(s):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6), ("ns", 1e-9), ("ps", 1e-12)):
        if s >= scale:
            return f"{s / scale:.3g} {unit}"
    return f"{s:.3g} s"


def parse_line(script, line):
    """A table row for one machine line, None for human text. Rows are dicts with a `kind`."""
    fields = line.rstrip("\r\n").split("\t")
    kind = fields[0]
    if kind not in ("RATIO", "METRIC", "SKIP"):
        return None
    name = os.path.basename(script)
    expected = {"RATIO": 7, "METRIC": 4, "SKIP": 3}[kind]
    if len(fields) != expected:
        return {"kind": "FAILED", "title": fields[1] if len(fields) > 1 else name,
                "why": f"{name}: a {kind} line needs {expected - 1} tab-separated fields, got "
                       f"{len(fields) - 1}: {line.strip()!r}"}
    if kind == "SKIP":
        return {"kind": "SKIP", "title": fields[1], "why": fields[2]}
    if kind == "METRIC":
        try:
            value = float(fields[2])
        except ValueError:
            value = float("nan")
        if math.isnan(value):
            return {"kind": "FAILED", "title": fields[1], "why": f"{name}: the value {fields[2]!r} is not a number"}
        return {"kind": "METRIC", "title": fields[1], "value": value, "target": fields[3]}
    times = [seconds(f) for f in fields[2:6]]
    if None in times:
        bad = fields[2 + times.index(None)]
        return {"kind": "FAILED", "title": fields[1],
                "why": f"{name}: the time {bad!r} is not a positive number of seconds"}
    return {"kind": "RATIO", "title": fields[1], "times": times, "target": fields[6]}


def run_script(script, build, reps, out):
    """Runs one script, passing its human text through; returns its rows."""
    name = os.path.basename(script)
    print(f"== {name}", file=out, flush=True)
    rows = []
    try:
        proc = subprocess.Popen([script, build, str(reps)], stdout=subprocess.PIPE, text=True,
                                errors="replace", bufsize=1)
    except OSError as e:
        return [{"kind": "FAILED", "title": name, "why": f"{name} could not be started: {e}"}]
    for line in proc.stdout:
        row = parse_line(script, line)
        if row is None:
            print(line, end="", file=out, flush=True)
        else:
            rows.append(row)
    status = proc.wait()
    if status != 0:
        rows.append({"kind": "FAILED", "title": name,
                     "why": f"{name} exited with status {status} (its output is above)"})
    elif not rows:
        rows.append({"kind": "FAILED", "title": name, "why": f"{name} printed no RATIO, METRIC or SKIP line"})
    return rows


def verdict(row):
    if row["kind"] == "METRIC":
        met = meets(row["value"], row["target"])
    else:
        om, omed, pm, pmed = row["times"]
        med, mn = meets(omed / pmed, row["target"]), meets(om / pm, row["target"])
        if med is True:
            return "yes"
        if med is False and mn is True:
            return "min only"
        met = med
    return {True: "yes", False: "NO", None: "?"}[met]


def print_table(rows, out):
    width = max([len("peer comparisons (ours / peer time)")] + [len(r["title"]) for r in rows])
    print(file=out)
    print(f"{'peer comparisons (ours / peer time)':{width}}  {'ours min':>9} {'ours med':>9} {'peer min':>9} "
          f"{'peer med':>9} {'min':>6} {'median':>6}  {'target':8} met", file=out)
    for r in rows:
        if r["kind"] == "RATIO":
            om, omed, pm, pmed = r["times"]
            print(f"{r['title']:{width}}  {fmt_time(om):>9} {fmt_time(omed):>9} {fmt_time(pm):>9} "
                  f"{fmt_time(pmed):>9} {om / pm:6.2f} {omed / pmed:6.2f}  {r['target']:8} {verdict(r)}", file=out)
        elif r["kind"] == "METRIC":
            print(f"{r['title']:{width}}  {'value':>9} {r['value']:>9.3g} {'':>9} {'':>9} {'':>6} {'':>6}  "
                  f"{r['target']:8} {verdict(r)}", file=out)
        elif r["kind"] == "SKIP":
            print(f"{r['title']:{width}}  skipped: {r['why']}", file=out)
        else:
            print(f"{r['title']:{width}}  FAILED: {r['why']}", file=out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Runs the peer-comparison scripts and prints one table.")
    parser.add_argument("--scripts-dir", default=here)
    parser.add_argument("build")
    parser.add_argument("reps", type=int)
    args = parser.parse_args()
    first = os.path.join(args.scripts_dir, "peer_ratios.sh")
    scripts = ([first] if os.path.exists(first) else []) + sorted(
        p for p in glob.glob(os.path.join(args.scripts_dir, "*_ratio*.sh")) if p != first)
    if not scripts:
        print(f"ratio_table: no peer_ratios.sh or *_ratio*.sh in {args.scripts_dir}", file=sys.stderr)
        return 1
    rows = []
    for script in scripts:
        rows += run_script(script, args.build, args.reps, sys.stdout)
    print_table(rows, sys.stdout)
    failed = [r for r in rows if r["kind"] == "FAILED"]
    if failed:
        print(f"ratio_table: {len(failed)} measurement(s) failed (rows marked FAILED above)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
