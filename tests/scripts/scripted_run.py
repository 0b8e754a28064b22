"""The committed scripts' runner shared by the end-to-end tests: the quorvane program headless
at 800 x 1280 on a fixed date, and what it left behind."""
import json
import os
import sqlite3
import subprocess

QUORVANE = os.environ["QV_QUORVANE"]
HERE = os.path.dirname(os.path.abspath(__file__))


def play(tmp, script, *options, sdk="simulated", date="2026-03-14"):
    """Runs a committed script headless at 800 x 1280; returns (run, store, analytics events)."""
    data = os.path.join(tmp, "data")
    run = subprocess.run(
        [QUORVANE, "--headless", "--fast", "--size", "800x1280", "--data-dir", data, "--date", date,
         "--lang", "en", "--sdk", sdk, "--script", os.path.join(HERE, script)] + list(options),
        cwd=tmp, capture_output=True, text=True, timeout=180)
    db = sqlite3.connect(os.path.join(data, "settings.db"))
    kv = dict(db.execute("SELECT key, value FROM kv"))
    db.close()
    events = []
    path = os.path.join(data, "analytics.jsonl")
    if os.path.exists(path):
        with open(path) as f:
            events = [json.loads(line) for line in f if line.strip()]
    return run, kv, events
