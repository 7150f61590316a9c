#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""How much longer a headless start with --moon takes than a plain one:
runs both, interleaved, RUNS times each and reports the medians of the wall
time and of the processor time (user and system, which a loaded machine
disturbs less) and their ratios. A benchmark that reports; nothing here
fails on a figure.

Usage: moon_start.py PROGRAM [RUNS]   (default 200)
"""

import os
import statistics
import subprocess
import sys
import time


def run_seconds(command):
    """Wall and processor seconds of one run of `command`."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = 0
    return wall, usage.ru_utime + usage.ru_stime


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    plain = [program, "--headless"]
    # A moment five days after an apogee and one just before the next, the
    # ends of the apogee search's work.
    moons = [[program, "--headless", "--moon", "JO01ab", "--at", at]
             for at in ("2026-12-22T18:00Z", "2026-12-14T00:00Z")]
    times = {"plain": [], "moon": []}
    for i in range(runs):
        times["plain"].append(run_seconds(plain))
        times["moon"].append(run_seconds(moons[i % len(moons)]))
    for k, what in enumerate(("wall", "processor")):
        p = statistics.median(t[k] for t in times["plain"]) * 1000
        m = statistics.median(t[k] for t in times["moon"]) * 1000
        print("%-9s plain start %.2f ms, --moon start %.2f ms (medians of %d): ratio %.2f" % (what, p, m, runs, m / p))


if __name__ == "__main__":
    main()
