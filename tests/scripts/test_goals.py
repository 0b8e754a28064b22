"""End-to-end runs of the goal screens with the simulated SDK: the daily tasks from the mode
selection, the check-in doubled by a video, the lucky draw's wait video and its sure prize,
and the game menu's video coins. Each checks the store and the analytics the SDK saw."""
import tempfile
import unittest

import scripted_run

DAY = 72  # day of year of 2026-03-14


def play(tmp, script, *options):
    return scripted_run.play(tmp, script, "--seed", "5", *options)


def named(events, name):
    return [e for e in events if e.get("name") == name]


class GoalScreens(unittest.TestCase):
    def test_a_finished_daily_task_pays_its_ten_coins_once(self):
        # 1 January is day 0, the stored default: the progress is kept by its guard alone.
        for date, day in (("2026-03-14", DAY), ("2026-01-01", 0)):
            with self.subTest(date=date), tempfile.TemporaryDirectory() as tmp:
                # Today's tasks are already started, so the home screen keeps the progress.
                run, kv, events = scripted_run.play(
                    tmp, "goals-tasks.txt", "--seed", "5", "--set", "LastLoginDay=%d" % day, "--set",
                    "LastLoginDayRecorded=true", "--set", "USE_TIPS_TASK=3", "--set", "Coin=0", date=date)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(kv.get("Coin"), 10)
                self.assertEqual(kv.get("USE_TIPS_FINISH"), 1)
                self.assertEqual([e["second"] for e in named(events, "task")], [10])

    def test_the_check_in_doubled_by_a_video_pays_twice_the_box_once(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "goals-daily.txt", "--set", "Star_Number=11", "--set", "Coin=0")
            self.assertEqual(run.returncode, 0, run.stderr)
            doubles = named(events, "watching_video_doubles")
            self.assertEqual(len(doubles), 1)
            self.assertIn(doubles[0]["second"], (2, 10, 20))
            self.assertEqual(kv.get("Coin"), doubles[0]["second"])
            self.assertEqual(kv.get("LastDailyDay"), DAY + 1)

    def test_a_wait_video_takes_two_minutes_off_the_draw(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "goals-draw-wait.txt", "--set", "Spin_Times=500")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(len(named(events, "watch_video_cooling_time")), 1)
            # 120 seconds off, and the few seconds of play the script itself lasted.
            self.assertGreaterEqual(kv.get("Spin_Times"), 620)
            self.assertLess(kv.get("Spin_Times"), 640)

    def test_the_first_draw_of_the_day_pays_its_sure_prize_with_its_day(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "goals-draw-open.txt", "--set", "Spin_Times=1200", "--set", "Coin=0")
            self.assertEqual(run.returncode, 0, run.stderr)
            draws = named(events, "draw")
            self.assertEqual(len(draws), 1)
            self.assertIn(draws[0]["second"], (1, 5, 10))
            self.assertEqual(kv.get("Coin"), draws[0]["second"])
            self.assertEqual(kv.get("LastDrawDay"), DAY + 1)
            self.assertLess(kv.get("Spin_Times"), 20, "opening a box starts the 20 minutes again")

    def test_the_game_menus_video_coins_pay_five_coins_three_times_a_day(self):
        with tempfile.TemporaryDirectory() as tmp:
            run, kv, events = play(tmp, "goals-videocoins.txt", "--level", "Easy", "1", "1", "--set", "Coin=0")
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(kv.get("Coin"), 15)
            self.assertEqual(kv.get("coinVideoTimes"), 3)
            self.assertEqual(len(named(events, "look_video_get_gold_coin")), 3)


if __name__ == "__main__":
    unittest.main()
