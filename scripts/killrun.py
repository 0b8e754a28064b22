#!/usr/bin/env python3
"""The kill run: the real `quorvane` program killed with SIGKILL at random moments of play,
over and over on one data folder, and after every kill a check that settings.db is intact
and that no acknowledged write was lost. A long run outside CI (README, "Killed at random:
the store survives").

Each round starts the program headless with --fast on the same data folder, a player
script from tests/scripts (wins a level and its victory screen, skips, collects the daily
check-in, the lucky draw, tasks, video coins), a fresh --seed and the calendar one day on
(so the check-in pays again), and `--trace-writes`: the program appends "pending KEY" when
a stored value is written and "ok KEY VALUE" once it is committed (fsynced). At a random
moment of the run it is killed (SIGKILL). Then:

  - PRAGMA integrity_check on settings.db says "ok";
  - every key acknowledged in the round holds its last acknowledged value, unless a later
    write of it was still in flight at the kill (pending without ok: either value is fine);
  - every other key holds what it held after the previous round (nothing changed unseen);
  - the program's log never reports the store corrupt or moved aside.

The next round's start then reads the same file, so a store that a restart cannot open
shows up as a failed round too (the log check, and the program's exit status when a round
outlives its kill time).

  scripts/killrun.py [--rounds 1000] [--seed 1] [--quorvane build/desktop/quorvane]
                     [--work DIR] [--keep]

Prints one line per failure and a summary: rounds, kills, failures, time. Exit status 0
when every round passed.
"""
import argparse
import datetime
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "tests", "scripts")

# Player scripts and the options they are written for (as tests/scripts/test_*.py run them).
PLAYS = [
    ("play-victory.txt", ["--level", "Easy", "1", "1"]),
    ("play-skip-next.txt", ["--level", "Easy", "1", "1", "--set", "Coin=50"]),
    ("play-level-50.txt", ["--level", "Easy", "1", "50", "--set", "Coin=50"]),
    ("play-home-road.txt", []),
    ("play-easy-1-1.txt", []),
    ("goals-daily.txt", []),
    ("goals-tasks.txt", []),
    ("goals-draw-open.txt", ["--set", "Spin_Times=1200"]),
    ("goals-videocoins.txt", ["--level", "Easy", "1", "1"]),
]


def read_store(path):
    """(integrity_check answer, {key: value}) of a settings.db, as a restarted program reads it."""
    if not os.path.exists(path):
        return "ok", {}
    try:
        db = sqlite3.connect(path)
        try:
            check = "; ".join(row[0] for row in db.execute("PRAGMA integrity_check"))
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
            # No table yet: killed before the first commit made it.
            values = dict(db.execute("SELECT key, value FROM kv")) if check == "ok" and "kv" in tables else {}
        finally:
            db.close()
    except sqlite3.Error as e:
        return "cannot be read: %s" % e, {}
    return check, values


def read_trace(path):
    """({key: last acknowledged value}, {keys written after their last acknowledgement})."""
    acked, in_flight = {}, set()
    if not os.path.exists(path):
        return acked, in_flight
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.endswith("\n"):
                break  # cut off by the kill mid-line: a pending note
            words = line.split()
            if len(words) == 2 and words[0] == "pending":
                in_flight.add(words[1])
            elif len(words) == 3 and words[0] == "ok":
                acked[words[1]] = int(words[2])
                in_flight.discard(words[1])
    return acked, in_flight


def check_round(before, check, after, acked, in_flight):
    """What is wrong with the store after a round, as lines (empty when it is right)."""
    if check != "ok":
        return ["integrity_check: " + check]
    wrong = []
    for key in sorted(set(before) | set(acked) | set(after)):
        if key in in_flight:
            continue
        want = acked.get(key, before.get(key))
        got = after.get(key)
        if got != want:
            how = "acknowledged" if key in acked else "held before the round"
            wrong.append("%s: %s %r, the store has %r" % (key, how, want, got))
    return wrong


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--rounds", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--quorvane", default=os.path.join(ROOT, "build", "desktop", "quorvane"))
    ap.add_argument("--work", help="folder for the data folder and traces (default: a temporary one)")
    ap.add_argument("--keep", action="store_true", help="keep the work folder at the end")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="quorvane-killrun-"))
    program = os.path.abspath(args.quorvane)
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    store = os.path.join(data, "settings.db")
    day0 = datetime.date(2026, 3, 14)

    # How long each script plays to its end, to kill at moments across the whole of it.
    lengths = {}
    start = time.monotonic()
    kills = failures = finished = 0
    in_play = mid_write = 0  # kills after the first committed write; kills with a write in flight
    _, before = read_store(store)
    for n in range(1, args.rounds + 1):
        script, options = PLAYS[rng.randrange(len(PLAYS))]
        trace = os.path.join(work, "trace-%04d.txt" % n)
        log = os.path.join(work, "log-%04d.txt" % n)
        date = (day0 + datetime.timedelta(days=n)).isoformat()
        cmd = [program, "--headless", "--fast", "--size", "800x1280", "--data-dir", data, "--date", date,
               "--lang", "en", "--sdk", "simulated", "--seed", str(rng.randrange(2**32)), "--trace-writes", trace,
               "--script", os.path.join(SCRIPTS, script)] + options
        length = lengths.get(script)
        # The first run of a script measures it (killed too: at a moment within 2 s).
        delay = rng.uniform(0.0, length * 1.1) if length else rng.uniform(0.0, 2.0)
        began = time.monotonic()
        with open(log, "wb") as out:
            # In the work folder: the scripts' screenshots are written beside it.
            proc = subprocess.Popen(cmd, cwd=work, stdout=out, stderr=subprocess.STDOUT)
            try:
                status = proc.wait(timeout=delay)
                finished += 1
                lengths[script] = time.monotonic() - began
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                status = None
                kills += 1
        check, after = read_store(store)
        acked, in_flight = read_trace(trace)
        if status is None and acked:
            in_play += 1
        if status is None and in_flight:
            mid_write += 1
        wrong = check_round(before, check, after, acked, in_flight)
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for bad in ("corrupt", "moved aside", "not a database", "written before it was opened"):
            if bad in text:
                wrong.append("the program's log: " + bad)
        if status not in (None, 0):
            wrong.append("exit status %d" % status)
        what = "killed after %.2f s" % delay if status is None else "ran to its end"
        if wrong:
            failures += 1
            print("round %d (%s, %s): FAILED" % (n, script, what))
            for w in wrong[:10]:
                print("    " + w)
            sys.stdout.flush()
        else:
            for done in (trace, log):
                if os.path.exists(done):
                    os.remove(done)
        before = after
        if n % 50 == 0:
            print("%d rounds, %d kills, %d failures, %.0f s" % (n, kills, failures, time.monotonic() - start))
            sys.stdout.flush()

    took = time.monotonic() - start
    print("kill run: %d rounds (%d killed: %d after the first committed write, %d with a write in flight; %d ran to "
          "their end), %d failures, %.0f s, %d keys in the store"
          % (args.rounds, kills, in_play, mid_write, finished, failures, took, len(before)))
    if not args.keep and not args.work and failures == 0:
        shutil.rmtree(work, ignore_errors=True)
    elif failures:
        print("traces and logs of the failed rounds: " + work)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
