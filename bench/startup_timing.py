#!/usr/bin/env python3
"""Times a first start of the host against the same work done by standard tools.

Ours: `corvane run` of a package from a fresh data directory (consent accepted, lockstep
`--fast`, four frames: the start-up phases take a frame each and OnInitOK comes in the fourth;
the process ends right after), timed from the spawn to the moment its OnInitOK line is read
from its output (the host flushes every log line), and also to its exit, which adds the
engine's shutdown and the process's teardown. The peer: `unzip -P` of the same script archive
into a fresh folder plus a bare LuaJIT start (a tiny C program: new state, standard libraries,
close), timed from the spawn to the exit of both. Runs alternate ours, peer, ours, ...
Prints the min and median of each and two table rows, the first against the target:

    RATIO<TAB>title<TAB>ours_min_s<TAB>ours_median_s<TAB>peer_min_s<TAB>peer_median_s<TAB>target
    RATIO<TAB>title, to the exit<TAB>...<TAB>none

Exits 1 naming the failure when a run does not end well (no OnInitOK line, a file missing
after the unpack, a peer command failing).

    startup_timing.py --title T --target '<= 2.5' --runs N --corvane BIN --package APK
        --settings JSON --line 'demo: OnInitOK' --unpacked REL_PATH --archive ZIP
        --password P --bare BIN --work DIR
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


def timed(commands):
    start = time.perf_counter()
    outputs = []
    for command in commands:
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            sys.exit(f"startup_timing: {command[0]} exited {done.returncode}:\n{done.stdout.decode(errors='replace')}")
        outputs.append(done.stdout.decode(errors="replace"))
    return time.perf_counter() - start, outputs


def timed_to_line(command, line):
    """Seconds from the spawn to the first output line holding `line` (None when none does),
    seconds to the exit, and the whole output."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, bufsize=0)
    wanted = line.encode()
    output = b""
    at_line = None
    while True:
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            break
        output += chunk
        if at_line is None and wanted in output:
            at_line = time.perf_counter() - start
    proc.wait()
    at_exit = time.perf_counter() - start
    text = output.decode(errors="replace")
    if proc.returncode != 0:
        sys.exit(f"startup_timing: {command[0]} exited {proc.returncode}:\n{text}")
    return at_line, at_exit, text


def main():
    p = argparse.ArgumentParser()
    for name in ("title", "target", "corvane", "package", "settings", "line", "unpacked", "archive", "password", "bare",
                 "work"):
        p.add_argument("--" + name, required=True)
    p.add_argument("--runs", type=int, default=7)
    a = p.parse_args()

    data = os.path.join(a.work, "data")
    unzipped = os.path.join(a.work, "unzipped")
    ours_cmd = [a.corvane, "run", "--package", a.package, "--data-dir", data, "--settings", a.settings, "--consent",
                "accept", "--fast", "--frames", "4"]
    peer_cmds = [["unzip", "-q", "-o", "-P", a.password, a.archive, "-d", unzipped], [a.bare]]

    ours, ours_exit, peer = [], [], []
    for _ in range(a.runs):
        shutil.rmtree(data, ignore_errors=True)
        seconds, to_exit, log = timed_to_line(ours_cmd, a.line)
        if seconds is None:
            sys.exit(f"startup_timing: no \"{a.line}\" line in the run's output:\n{log}")
        ours_exit.append(to_exit)
        if not os.path.isfile(os.path.join(data, "LuaScripts", "lua", a.unpacked)):
            sys.exit(f"startup_timing: the archive was not unpacked ({a.unpacked} missing)")
        ours.append(seconds)
        shutil.rmtree(unzipped, ignore_errors=True)
        seconds, _ = timed(peer_cmds)
        peer.append(seconds)
    shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(unzipped, ignore_errors=True)

    pm, pd = min(peer), statistics.median(peer)
    em, ed = min(ours_exit), statistics.median(ours_exit)
    om, od = min(ours), statistics.median(ours)
    print(f"{a.title}: ours min {om * 1e3:.2f} ms, median {od * 1e3:.2f} ms to the line (to the exit: min "
          f"{em * 1e3:.2f} ms, median {ed * 1e3:.2f} ms); unzip -P + bare LuaJIT min {pm * 1e3:.2f} ms, median "
          f"{pd * 1e3:.2f} ms; ratio min {om / pm:.2f}, median {od / pd:.2f} ({a.runs} runs each, interleaved)")
    print(f"RATIO\t{a.title}\t{om:.6f}\t{od:.6f}\t{pm:.6f}\t{pd:.6f}\t{a.target}")
    print(f"RATIO\t{a.title}, to the exit\t{em:.6f}\t{ed:.6f}\t{pm:.6f}\t{pd:.6f}\tnone")


if __name__ == "__main__":
    main()
