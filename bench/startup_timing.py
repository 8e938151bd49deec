#!/usr/bin/env python3
"""Times a first start of the host against the same work done by standard tools.

Ours: `corvane run` of a package from a fresh data directory to the scripts' OnInitOK line
(consent accepted, lockstep `--fast`, four frames: the start-up phases take a frame each and
OnInitOK comes in the fourth; the process ends right after). The peer: `unzip -P` of the same
script archive into a fresh folder plus a bare LuaJIT start (a tiny C program: new state,
standard libraries, close). Runs alternate ours, peer, ours, ...; each is timed from the
spawn to the exit of its processes. Prints the min and median of both and one table row:

    RATIO<TAB>title<TAB>ours_min_s<TAB>ours_median_s<TAB>peer_min_s<TAB>peer_median_s<TAB>target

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

    ours, peer = [], []
    for _ in range(a.runs):
        shutil.rmtree(data, ignore_errors=True)
        seconds, (log,) = timed([ours_cmd])
        if a.line not in log:
            sys.exit(f"startup_timing: no \"{a.line}\" line in the run's output:\n{log}")
        if not os.path.isfile(os.path.join(data, "LuaScripts", "lua", a.unpacked)):
            sys.exit(f"startup_timing: the archive was not unpacked ({a.unpacked} missing)")
        ours.append(seconds)
        shutil.rmtree(unzipped, ignore_errors=True)
        seconds, _ = timed(peer_cmds)
        peer.append(seconds)
    shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(unzipped, ignore_errors=True)

    om, od, pm, pd = min(ours), statistics.median(ours), min(peer), statistics.median(peer)
    print(f"{a.title}: ours min {om * 1e3:.2f} ms, median {od * 1e3:.2f} ms; unzip -P + bare LuaJIT min "
          f"{pm * 1e3:.2f} ms, median {pd * 1e3:.2f} ms; ratio min {om / pm:.2f}, median {od / pd:.2f} "
          f"({a.runs} runs each, interleaved)")
    print(f"RATIO\t{a.title}\t{om:.6f}\t{od:.6f}\t{pm:.6f}\t{pd:.6f}\t{a.target}")


if __name__ == "__main__":
    main()
