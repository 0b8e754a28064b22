"""Plays Easy 1-1 to completion with the quorvane program, headless, by the committed
script of drags, and checks what a first launch leaves in the player's stored state."""
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

QUORVANE = os.environ["QV_QUORVANE"]
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "play-easy-1-1.txt")


def day_number(year, day_of_year):
    # The game's day number: (years since 1900) * 365 + day of year, leap days not counted.
    return (year - 1900) * 365 + day_of_year


class PlayEasyOneOne(unittest.TestCase):
    def test_the_script_completes_the_level_and_the_store_shows_a_first_launch(self):
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            run = subprocess.run(
                [QUORVANE, "--headless", "--fast", "--data-dir", data, "--date", "2026-03-14",
                 "--lang", "en", "--sdk", "none", "--script", SCRIPT],
                cwd=tmp, capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            # The last piece completes the level: two seconds later the victory screen is asked for.
            self.assertIn("victory", run.stderr)
            for shot in ("easy-1-1-start.png", "easy-1-1-flying.png"):
                with open(os.path.join(tmp, shot), "rb") as f:
                    self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", shot)
            db = sqlite3.connect(os.path.join(data, "settings.db"))
            kv = dict(db.execute("SELECT key, value FROM kv"))
            db.close()
            self.assertEqual(kv.get("firstTime"), 0)
            self.assertEqual(kv.get("NewUser"), 1)
            self.assertEqual(kv.get("firstDay"), day_number(2026, 72))
            self.assertEqual(kv.get("Language"), 1)
            self.assertEqual(kv.get("lastHard"), 0)
            self.assertEqual(kv.get("lastScene"), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
