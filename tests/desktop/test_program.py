#!/usr/bin/env python3
"""The `quorvane` program end to end, headless: options, the script driver and its
screenshots, the stored state it sets up, a recorded session played again, the layout
preview, and the message when no display can be opened."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quorvane_run import ProgramTest, quorvane_lines  # noqa: E402

# The widget demo at 400 x 640 pixels is 800 x 1280 design units at half scale; its "swap"
# button sits at (400, 1060) and is blue until tapped, orange after.
SWAP_TAP = "tap 400 1060"
SWAP_PIXEL = (155, 110)  # on the button, left of its title
BLUE = (70, 140, 230)
ORANGE = (230, 150, 60)


def near(colour, want, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


class Options(ProgramTest):
    def test_help_lists_the_options_and_exits_0(self):
        r = self.run_program("--help", data_dir=False)
        self.assertRan(r)
        for word in ("--headless", "--fast", "--script", "--level MODE SCENE LEVEL", "--sdk none|simulated",
                     "--set KEY=VALUE", "--preview LAYOUT --frame N --out FILE.png"):
            self.assertIn(word, r.stdout)

    def test_bad_options_exit_2_with_one_line(self):
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["--level", "Easy", "6", "1"], "scene '6'"),
            (["--level", "Ultra", "1", "1"], "mode 'Ultra'"),
            (["--size", "big"], "--size 'big'"),
            (["--sdk", "real"], "--sdk 'real'"),
            (["--set", "Coin=many"], "--set Coin"),
            (["--set", "Coin=-5"], "Coin is a count and cannot be negative"),
            (["--date", "2025-02-30"], "--date '2025-02-30'"),
            (["--resources", "/nonexistent/Resources"], "is not a folder"),
        ]
        for args, words in cases:
            with self.subTest(args=args):
                r = self.run_program("--headless", *args)
                self.assertRan(r, 2)
                lines = r.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertTrue(lines[0].startswith("quorvane: "), lines[0])
                self.assertIn(words, lines[0])

    def test_a_folder_is_neither_a_script_nor_a_data_folder_in_the_way(self):
        # A folder given as the script is refused, not played as an empty script.
        r = self.run_program("--headless", "--fast", "--script", self.dir)
        self.assertRan(r, 2)
        self.assertEqual(quorvane_lines(r.stderr), ["quorvane: %s: is a folder, not a script file" % self.dir])
        # A data folder that is a link to nothing, or a file, is named as what it is.
        path = self.write("play.txt", "wait 0.1\n")
        dangling = os.path.join(self.dir, "gone")
        os.symlink(os.path.join(self.dir, "nowhere"), dangling)
        for where, words in ((dangling, "'%s' is a symbolic link to '%s', which does not exist"
                              % (dangling, os.path.join(self.dir, "nowhere"))),
                             (os.path.join(path, "data"), "'%s' is a file, not a folder" % path)):
            with self.subTest(data=where):
                r = self.run_program("--headless", "--fast", "--script", path, "--data-dir", where, data_dir=False)
                self.assertRan(r, 2)
                lines = quorvane_lines(r.stderr)
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertIn("cannot create the data folder", lines[0])
                self.assertIn(words, lines[0])


class ScriptDriver(ProgramTest):
    def test_screenshots_are_written_where_the_script_says(self):
        os.mkdir(os.path.join(self.dir, "shots"))
        r = self.play("# the game's first screen, then a tap on the board\n"
                      "wait 1.5\n"
                      "shot first.png\n"
                      "tap 400 1000\n"
                      "shot shots/second.png\n")
        self.assertRan(r)
        first = self.picture("first.png")
        self.assertEqual(first.size, (450, 720))  # the headless default, a 1080p screen's window
        self.assertEqual(self.picture("shots/second.png").size, (450, 720))
        # A drawn screen, not an empty picture: many colours.
        self.assertGreater(len(first.getcolors(1 << 20) or []), 100)

    def test_a_tap_lands_on_a_button(self):
        r = self.play("wait 0.2\nshot before.png\n" + SWAP_TAP + "\nwait 0.1\nshot after.png\n",
                      "--demo", "--size", "400x640")
        self.assertRan(r)
        self.assertTrue(near(self.picture("before.png").getpixel(SWAP_PIXEL), BLUE))
        self.assertTrue(near(self.picture("after.png").getpixel(SWAP_PIXEL), ORANGE))

    def test_a_malformed_script_is_refused_before_the_game_starts(self):
        r = self.play("wait 1\nshot early.png\n\ntap 400\n")
        self.assertRan(r, 2)
        self.assertEqual(len(quorvane_lines(r.stderr)), 1, r.stderr)
        self.assertIn("play.txt:4: 'tap' needs X Y", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "early.png")))
        self.assertFalse(os.path.exists(os.path.join(self.data, "settings.db")))

    def test_a_touch_outside_the_visible_area_is_refused(self):
        # 450 x 800 pixels show 800 x 1422 design units.
        r = self.play("tap 400 1400\ntap 400 1500\n", "--size", "450x800")
        self.assertRan(r, 2)
        self.assertIn("play.txt:2: point (400, 1500) lies outside", r.stderr)

    def test_a_screenshot_that_cannot_be_written_stops_the_run(self):
        r = self.play("wait 0.1\nshot missing-folder/x.png\nwait 1\n")
        self.assertRan(r, 1)
        self.assertIn("play.txt:2: could not write the screenshot 'missing-folder/x.png'", r.stderr)


class StartUp(ProgramTest):
    def test_store_language_and_date_are_set_before_start(self):
        r = self.play("wait 1\n", "--set", "Coin=500", "--set", "soundOn=false", "--lang", "de", "--date",
                      "2025-03-14", "--sdk", "none")
        self.assertRan(r)
        kv = self.stored()
        self.assertEqual(kv["Coin"], 500)
        self.assertEqual(kv["soundOn"], 0)
        self.assertEqual(kv["Language"], 2)  # German
        self.assertEqual(kv["firstDay"], (2025 - 1900) * 365 + 72)  # 14 March is day 72 of the year
        self.assertEqual(kv["NewUser"], 1)

    def test_the_write_trace_acknowledges_what_reached_the_store(self):
        trace = os.path.join(self.dir, "trace.txt")
        r = self.play("wait 2\n", "--set", "Coin=500", "--sdk", "none", "--trace-writes", trace)
        self.assertRan(r)
        with open(trace) as f:
            lines = [l.split() for l in f]
        acked = {w[1]: int(w[2]) for w in lines if w[0] == "ok"}
        self.assertEqual(lines[0], ["pending", "Coin"])  # the --set value is the first write
        self.assertEqual(acked["Coin"], 500)
        self.assertEqual({k: v for k, v in self.stored().items() if k in acked}, acked)
        r = self.play("wait 1\n", "--trace-writes", os.path.join(self.dir, "no", "such", "trace.txt"))
        self.assertRan(r, 2)
        self.assertIn("trace", quorvane_lines(r.stderr)[0])

    def test_the_default_data_folder_follows_xdg_data_home(self):
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.dir, "xdg"))
        path = self.write("play.txt", "wait 0.1\n")
        r = self.run_program("--headless", "--fast", "--script", path, env=env, data_dir=False)
        self.assertRan(r)
        self.assertTrue(os.path.isfile(os.path.join(self.dir, "xdg", "quorvane", "settings.db")))

    def test_a_level_opens_directly(self):
        r = self.play("wait 1.5\nshot level.png\n", "--level", "VeryHard", "5", "50")
        self.assertRan(r)
        self.assertEqual(self.picture("level.png").size, (450, 720))
        kv = self.stored()
        self.assertEqual((kv.get("lastHard"), kv.get("lastScene")), (3, 4), kv)

    def test_a_broken_first_level_ends_with_status_1_and_the_reason(self):
        # Easy 1-1 is where every failed level falls back to; when it fails too the game
        # cannot start, which is status 1, not a normal end.
        resources = self.resources_with({"xml/Easy/level1.xml": "<level broken",
                                         "xml/Easy/level2.xml": "<level broken"})
        for level in (["Easy", "1", "1"], ["Easy", "1", "2"]):  # directly, and after the fallback
            with self.subTest(level=level):
                r = self.play("wait 3\n", "--resources", resources, "--level", *level)
                self.assertRan(r, 1)
                lines = quorvane_lines(r.stderr)
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertIn("the game did not start: cannot load the first level: ", lines[0])
                self.assertIn("level 1", lines[0])

    def test_a_missing_file_the_game_needs_ends_with_status_1_and_its_name(self):
        for name, text in (("GameHex.png", None), ("GameHex.plist", ""), ("CSBs/gameScene.csb", None)):
            with self.subTest(name=name):
                resources = self.resources_with({name: text})
                r = self.play("wait 1\n", "--resources", resources)
                self.assertRan(r, 1)
                lines = quorvane_lines(r.stderr)
                self.assertEqual(len(lines), 1, r.stderr)
                self.assertIn('the game did not start: missing file "%s"' % name, lines[0])
                shutil.rmtree(resources)


class Recording(ProgramTest):
    def test_a_recording_replays_to_the_same_store_and_records_itself_again(self):
        # Videos for coins on the game screen: SDK answers, a reward, a shot at the end.
        here = os.path.dirname(os.path.abspath(__file__))
        with open(os.path.join(here, "..", "scripts", "goals-videocoins.txt")) as f:
            script = f.read() + "shot last.png\n"
        start = os.path.join(self.dir, "start")
        os.makedirs(start)
        first = os.path.join(self.dir, "first.txt")
        self.assertRan(self.play(script, "--level", "Easy", "1", "1", "--record", first))
        recorded = self.stored()
        self.assertEqual(recorded["coinVideoTimes"], 3)

        # Played from the data folder as it was (empty), recorded again as it plays.
        self.data = start
        second = os.path.join(self.dir, "second.txt")
        r = self.run_program("--headless", "--fast", "--script", first, "--record", second)
        self.assertRan(r)
        self.assertEqual(self.stored(), recorded)
        self.assertIn("simulated SDK: the video answer 1 is left to the script", r.stderr)
        with open(first) as a, open(second) as b:
            self.assertEqual(b.read(), a.read(), "the same input at the same frames, the same answers")

    def test_a_recording_that_cannot_be_written_is_refused_before_the_game_starts(self):
        r = self.play("wait 0.1\n", "--record", os.path.join(self.dir, "no-such-folder", "r.txt"))
        self.assertRan(r, 2)
        self.assertIn("cannot write the recording", quorvane_lines(r.stderr)[0])
        self.assertFalse(os.path.exists(self.data), "the game did not start")


class Preview(ProgramTest):
    def test_a_layout_is_drawn_to_png(self):
        r = self.run_program("--preview", "CSBs/KuangJia.csb", "--frame", "0", "--out", "frame.png",
                             data_dir=False)
        self.assertRan(r)
        self.assertEqual(self.picture("frame.png").size, (800, 1280))

    def test_a_missing_layout_fails_with_status_1(self):
        r = self.run_program("--preview", "CSBs/none.csb", "--out", "x.png", data_dir=False)
        self.assertRan(r, 1)
        self.assertIn("CSBs/none.csb", r.stderr)


class NoDisplay(ProgramTest):
    def test_without_a_display_one_line_points_to_headless(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        path = self.write("play.txt", "quit\n")  # should a display be found after all, end at once
        r = self.run_program("--script", path, env=env)
        if r.returncode == 0:
            self.skipTest("this machine has a display without DISPLAY or WAYLAND_DISPLAY (a console)")
        self.assertRan(r, 1)
        lines = quorvane_lines(r.stderr)
        self.assertEqual(len(lines), 1, r.stderr)
        self.assertIn("cannot open a window", lines[0])
        self.assertIn("--headless", lines[0])
        self.assertEqual(r.stderr.strip(), lines[0])


if __name__ == "__main__":
    unittest.main()
