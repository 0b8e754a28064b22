"""End-to-end runs of the quorvane program, headless, with committed scripts: from the home
screen to Easy 1-1 and the level played to completion by drags, and the game screen's
controls with the simulated SDK."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

from scripted_run import play

QUORVANE = os.environ["QV_QUORVANE"]
HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "play-easy-1-1.txt")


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
            # The last piece completes the level: two seconds later the victory screen records it.
            self.assertNotIn("victory pop-up is not part of this build", run.stderr)
            for shot in ("home.png", "levels.png", "easy-1-1-start.png", "easy-1-1-flying.png"):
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
            self.assertEqual(kv.get("0_scene0"), 1)


class GameScreenControls(unittest.TestCase):
    def test_paid_and_free_hints_menu_skip_and_back_key_with_the_simulated_sdk(self):
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "play-controls.txt")
        with tempfile.TemporaryDirectory() as tmp:
            data = os.path.join(tmp, "data")
            run = subprocess.run(
                [QUORVANE, "--headless", "--fast", "--size", "800x1280", "--data-dir", data,
                 "--date", "2026-03-14", "--lang", "en", "--sdk", "simulated", "--set", "Coin=500",
                 "--level", "Easy", "1", "3", "--script", script],
                cwd=tmp, capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            db = sqlite3.connect(os.path.join(data, "settings.db"))
            kv = dict(db.execute("SELECT key, value FROM kv"))
            db.close()
            # 25 for the paid hint, 50 for the skip; the videos are free, three a day.
            self.assertEqual(kv.get("Coin"), 425)
            self.assertEqual(kv.get("hitsVideoTimes"), 3)
            with open(os.path.join(data, "analytics.jsonl")) as f:
                events = [json.loads(line) for line in f if line.strip()]
            starts = [e for e in events if e.get("event") == "guanqiandadian"]
            # One at the start of 1-3; the back key then leads to the level selection of Easy's
            # first scene, which a new player's first visit reports.
            self.assertEqual([e["extra"] for e in starts], ["1-1-3"])
            pages = [e for e in events if e.get("event") == "guanqia_yemian"]
            self.assertEqual([(e["value"], e["extra"]) for e in pages], [("1", "1")])
            # (The hint's task progress is not checked in the store: the level was opened
            # directly, so the home screen the back key leads to is the day's first and
            # starts the day's tasks afresh.)
            self.assertTrue(any(e.get("name") == "hint_of_props" and e.get("second") == 25 for e in events))
            hints = [e for e in events if e.get("name") == "look_video_get_hint"]
            self.assertEqual(len(hints), 3)
            self.assertTrue(any(e.get("name") == "pass_through" and e.get("second") == 50 for e in events))


def level_starts(events):
    return [e["extra"] for e in events if e.get("event") == "guanqiandadian"]


class AfterTheLastCell(unittest.TestCase):
    def test_easy_1_1_won_opens_the_victory_screen_and_its_button_easy_1_2(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "play-victory.txt", "--level", "Easy", "1", "1")
            self.assertEqual(run.returncode, 0, run.stderr)
            for shot in ("victory.png", "easy-1-2.png"):
                with open(os.path.join(tmp, shot), "rb") as f:
                    self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", shot)
            # The level, its star and the goals it advanced.
            self.assertEqual(kv.get("0_scene0"), 1)
            self.assertEqual(kv.get("Star_Number"), 1)
            self.assertEqual(kv.get("GET_STARS_TASK"), 1)
            self.assertEqual(kv.get("GET_STARS_ACHIEVE"), 1)
            self.assertEqual(kv.get("COMPLETE_LEVEL_TASK"), 1)
            self.assertEqual(level_starts(events), ["1-1-1", "1-1-2"])

    def test_a_skip_records_the_level_the_same_way(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "play-skip-next.txt", "--level", "Easy", "1", "1", "--set", "Coin=50")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(kv.get("Coin"), 0)
            self.assertEqual(kv.get("0_scene0"), 1)
            self.assertEqual(kv.get("Star_Number"), 1)
            self.assertEqual(kv.get("COMPLETE_LEVEL_TASK"), 1)
            self.assertEqual(level_starts(events), ["1-1-1", "1-1-2"])

    def test_the_first_win_of_level_50_shows_the_scene_completion_and_its_medal(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, _ = play(tmp, "play-level-50.txt", "--level", "Easy", "1", "50", "--set", "Coin=50",
                              "--set", "0_scene0=49")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(kv.get("Gold0_0"), 1)
            self.assertEqual(kv.get("0_scene0"), 50)
            self.assertEqual(kv.get("Star_Number"), 1)
            self.assertIn(kv.get("COMPLETE_LEVEL_TASK"), (None, 0))

    def test_a_grade_step_filled_by_a_veryhard_win_pays_exactly_ten_flying_coins(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "play-skip-next.txt", "--level", "VeryHard", "1", "1",
                                   "--set", "Star_Number=108", "--set", "User_Grade=5", "--set", "Coin=50")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(kv.get("Star_Number"), 111)
            self.assertEqual(kv.get("User_Grade"), 6)
            self.assertEqual(kv.get("Coin"), 10)  # 50 spent on the skip, 10 flown in
            self.assertEqual(level_starts(events), ["4-1-1", "4-1-2"])



def is_png(path):
    with open(path, "rb") as f:
        return f.read(8) == b"\x89PNG\r\n\x1a\n"


class SocialScreens(unittest.TestCase):
    def test_facebook_pays_its_login_once_and_a_share_once_a_day_and_the_switches_hold(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, _ = play(tmp, "play-social.txt")
            self.assertEqual(run.returncode, 0, run.stderr)
            for shot in ("login.png", "share.png", "settings.png", "settings-off.png", "moregames.png"):
                self.assertTrue(is_png(os.path.join(tmp, shot)), shot)
            self.assertIn("toLoginLayer", run.stderr)
            self.assertEqual(run.stderr.count("toShareLayer"), 2)
            self.assertEqual(run.stderr.count("simulated SDK: Facebook share"), 2)
            self.assertEqual(kv.get("Coin"), 70)  # 50 for the first login, 20 for the day's first share
            self.assertEqual(kv.get("FacebookFirstLogin"), 0)
            self.assertEqual(kv.get("ShareCoinReady"), 72 + 1)  # 14 March: day of year 72
            self.assertEqual(kv.get("SHARE_FACEBOOK_FINISH"), 1)
            self.assertEqual(kv.get("LOGIN_FACEBOOK_ACHIEVE"), 1)
            self.assertEqual(kv.get("musicOn"), 0)
            self.assertEqual(kv.get("soundOn"), 0)

            # The next launch, same store: the settings open with both switches off.
            run, kv, _ = play(tmp, "play-settings.txt")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual((kv.get("musicOn"), kv.get("soundOn")), (0, 0))
            try:
                from PIL import Image
            except ImportError:
                return
            im = Image.open(os.path.join(tmp, "settings.png")).convert("RGB")
            for x in (235 - 50, 400 - 50):  # the face of the music and of the sound switch
                r, g, b = im.getpixel((x, 1280 - 625))
                self.assertLess(abs(r - b), 40, "a switched-off switch is grey, got %s" % ((r, g, b),))

    def test_after_ten_minutes_a_win_opens_the_rating_pop_up_and_its_close_the_victory_screen(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, _ = play(tmp, "play-rating.txt", "--level", "Easy", "1", "1", "--set", "Coin=50")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(is_png(os.path.join(tmp, "rating.png")))
            self.assertIn("simulated SDK: rating page", run.stderr)
            # The victory screen that follows records the level.
            self.assertEqual(kv.get("0_scene0"), 1)
            self.assertEqual(kv.get("Star_Number"), 1)


class HomeRoad(unittest.TestCase):
    def test_home_to_a_level_back_through_the_selections_and_a_mode_unlocked_for_1000_coins(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "play-home-road.txt", "--set", "Coin=1000")
            self.assertEqual(run.returncode, 0, run.stderr)
            for shot in ("0-victory.png", "0-easy-1-2.png", "1-levels.png", "2-modes.png", "3-unlock.png",
                         "4-normal.png", "5-home.png"):
                self.assertTrue(os.path.isfile(os.path.join(tmp, shot)), shot)
            # Level 1 won (its star), level 2 started from the victory screen.
            self.assertEqual(kv.get("0_scene0"), 1)
            self.assertEqual(kv.get("Star_Number"), 1)
            self.assertEqual(level_starts(events), ["1-1-1", "1-1-2"])
            self.assertEqual((kv.get("lastHard"), kv.get("lastScene")), (0, 0))
            # Normal unlocked with all 1000 coins, reported with 500.
            self.assertEqual(kv.get("Coin"), 0)
            self.assertEqual(kv.get("Unlock1_0"), 0)
            unlock = [e for e in events if e.get("name") == "unlocking_mode2"]
            self.assertEqual([(e["first"], e["second"]) for e in unlock], [(1, 500)])
            # The first visits of a new player, once each (the mode touches once per mode).
            def sent(event):
                return [(e["value"], e["extra"]) for e in events if e.get("event") == event]
            self.assertEqual(sent("shouyedadian"), [("1", "")])
            self.assertEqual(sent("changjing_yemian_touch"), [("1", "1"), ("2", "1")])
            self.assertEqual(sent("guanqia_yemian_touch"), [("1", "1")])
            self.assertEqual(sent("guanqia_yemian"), [("1", "1")])
            # Back home with nothing open, the back key shows the native ad of placement 5.
            self.assertEqual(run.stderr.count("simulated SDK: native ad 5"), 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
