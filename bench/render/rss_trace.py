#!/usr/bin/env python3
"""Runs the game with QV_TIMING=1 and follows its resident memory from outside.

  bench/render/rss_trace.py [--every MS] -- build/desktop/quorvane --size 800x1280 ...

VmRSS is read from /proc every 2 ms. Printed: the game's timing lines, then one line per
view opened: the highest resident memory from 0.2 s before its first frame to 0.6 s after
it (the change), the steady levels of the view left and of the view opened (the median
from 0.6 s after a view's first frame until the next view opens), and how far the change
rose above both; then the peak over the whole run.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--every", type=float, default=2.0, help="sampling period in ms")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    a = ap.parse_args()
    cmd = a.command[1:] if a.command[:1] == ["--"] else a.command
    if not cmd:
        ap.error("no command")
    env = dict(os.environ, QV_TIMING="1")
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    samples = []  # (seconds since start, MiB)
    status = f"/proc/{p.pid}/status"
    while p.poll() is None:
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        samples.append((time.monotonic() - start, int(line.split()[1]) / 1024))
                        break
        except OSError:
            pass
        time.sleep(a.every / 1000)
    err = p.stderr.read()
    views = []  # (seconds since exec, view)
    for line in err.splitlines():
        m = re.match(r"timing: (.*) at ([0-9.]+) s since exec", line)
        if m:
            print(line)
            views.append((float(m.group(2)), m.group(1)))
    if not samples:
        print("rss_trace: no samples (the command ended at once?)", file=sys.stderr)
        return 1
    print()
    worst = 0.0
    previous = None  # the level of the view before
    for i, (t, view) in enumerate(views):
        end = views[i + 1][0] if i + 1 < len(views) else samples[-1][0]
        change = [r for s, r in samples if t - 0.2 <= s <= t + 0.6]
        steady = [r for s, r in samples if t + 0.6 < s < end - 0.2] or [r for s, r in samples if t <= s < end]
        if not change or not steady:
            continue
        level = statistics.median(steady)
        if previous is not None:
            # A rise at the change above both steady levels, the one left and the one opened.
            over = max(change) - max(level, previous)
            worst = max(worst, over)
            print(f"{view:48s} change {max(change):5.1f} MiB, steady {previous:5.1f} -> {level:5.1f} MiB, "
                  f"over {over:+5.1f} MiB")
        previous = level
    print(f"peak {max(r for _, r in samples):.1f} MiB, largest rise at a change over the steady levels "
          f"{worst:+.1f} MiB")
    return p.returncode


if __name__ == "__main__":
    sys.exit(main())
