#!/usr/bin/env python3
"""The `quorvane` program in a real window (an X display; the test command runs CTest
under Xvfb): the window opens with its title and size (fitted to the screen when asked
larger), a scripted tap and a real mouse click land on a button of the widget demo, Escape
reaches the game screen as its back key, a shot is the frame the window shows (compared
with an X grab, with the accelerated and the software renderer), a change reaches the
window though unchanged frames are not drawn, a broken first level ends with status 1, and
a session played by real X input and recorded replays headless to the same store and the
same last picture. Without DISPLAY the test starts its own Xvfb through xvfb-run,
and is skipped (status 77) when there is none."""

import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from PIL import Image, ImageChops  # noqa: E402
from quorvane_run import QUORVANE, TIMEOUT, ProgramTest, quorvane_lines  # noqa: E402
from test_program import BLUE, ORANGE, SWAP_PIXEL, SWAP_TAP, near  # noqa: E402

WRAP = ()
if not os.environ.get("DISPLAY"):
    if shutil.which("xvfb-run"):
        WRAP = ("xvfb-run", "-a", "-s", "-screen 0 1024x768x24")
    else:
        print("no DISPLAY and no xvfb-run: window test skipped")
        sys.exit(77)


GRAB = bool(os.environ.get("DISPLAY") and shutil.which("xdotool") and shutil.which("import"))


def differing(a, b, tolerance=2):
    """How many pixels of two same-sized pictures differ by more than `tolerance` in a channel."""
    diff = ImageChops.difference(a, b).getdata()
    return sum(1 for px in diff if max(px) > tolerance)


class Window(ProgramTest):
    def test_a_scripted_tap_lands_on_a_button_in_the_window(self):
        r = self.play("wait 0.2\nshot before.png\n" + SWAP_TAP + "\nwait 0.1\nshot after.png\n",
                      "--demo", "--size", "400x640", wrap=WRAP, headless=False)
        self.assertRan(r)
        self.assertEqual(self.picture("after.png").size, (400, 640))
        self.assertTrue(near(self.picture("before.png").getpixel(SWAP_PIXEL), BLUE))
        self.assertTrue(near(self.picture("after.png").getpixel(SWAP_PIXEL), ORANGE))
        # Without a sound card or server the audio says so in one line; SDL's ALSA driver,
        # which would print a page of errors, is not tried.
        if not glob.glob("/dev/snd/pcmC*p") and not os.environ.get("SDL_AUDIODRIVER"):
            self.assertNotIn("ALSA", r.stderr)
            audio = [l for l in r.stderr.splitlines() if "audio:" in l]
            self.assertEqual(len(audio), 1, r.stderr)
            self.assertIn("no sound card", audio[0])

    def test_a_broken_first_level_ends_the_window_run_with_status_1(self):
        resources = self.resources_with({"xml/Easy/level1.xml": "<level broken"})
        r = self.play("wait 3\n", "--resources", resources, "--level", "Easy", "1", "1", "--size", "450x720",
                      wrap=WRAP, headless=False)
        self.assertRan(r, 1)
        lines = quorvane_lines(r.stderr)
        self.assertEqual(len(lines), 1, r.stderr)
        self.assertIn("the game did not start: cannot load the first level: ", lines[0])

    def test_a_window_larger_than_the_screen_is_fitted_to_it(self):
        r = self.play("wait 0.2\nshot fitted.png\n", "--demo", "--size", "4000x6400", wrap=WRAP, headless=False)
        self.assertRan(r)
        lines = quorvane_lines(r.stderr)
        self.assertEqual(len(lines), 1, r.stderr)
        self.assertIn("--size 4000x6400 does not fit the screen", lines[0])
        w, h = self.picture("fitted.png").size
        self.assertIn("the window is %d x %d, the same shape" % (w, h), lines[0])
        self.assertLess(w, 4000)
        self.assertAlmostEqual(h, w * 1.6, delta=1)

    def start(self, script, *args, env=None):
        """Starts the program in a window (real time) on `script`; (process, window id)."""
        path = self.write("play.txt", script)
        p = subprocess.Popen([QUORVANE, *args, "--data-dir", self.data, "--script", path], cwd=self.dir,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             env=dict(os.environ, **(env or {})))
        window = ""
        deadline = time.time() + 30
        while time.time() < deadline and p.poll() is None and not window:
            found = subprocess.run(["xdotool", "search", "--name", "^Quorvane$"], capture_output=True, text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        return p, window

    def wait_for(self, p, name, seconds=60):
        path = os.path.join(self.dir, name)
        deadline = time.time() + seconds
        while time.time() < deadline and p.poll() is None and not os.path.exists(path):
            time.sleep(0.05)
        self.assertTrue(os.path.exists(path), "no " + name)

    def grab(self, window, name):
        """What X shows of the window, as a picture."""
        path = os.path.join(self.dir, name)
        subprocess.run(["import", "-window", window, path], check=True, timeout=30)
        return Image.open(path).convert("RGB")

    def finish(self, p):
        _, err = p.communicate(timeout=TIMEOUT)
        self.assertEqual(p.returncode, 0, err)

    @unittest.skipUnless(GRAB, "needs DISPLAY, xdotool and ImageMagick's import")
    def test_a_shot_is_the_frame_the_window_shows(self):
        # The game screen, with the accelerated renderer (what SDL finds) and with SDL's
        # software renderer (a machine without accelerated drawing): the shot is the window's
        # own frame, and the software window draws what a headless shot draws.
        headless = self.play("wait 2\nshot headless.png\n", "--level", "Easy", "1", "1", "--size", "450x720")
        self.assertRan(headless)
        for driver in ("", "software"):
            with self.subTest(driver=driver or "default"):
                shot = "shot-%s.png" % (driver or "default")
                p, window = self.start("wait 2\nshot %s\nwait 4\n" % shot, "--level", "Easy", "1", "1",
                                       "--size", "450x720", env={"SDL_RENDER_DRIVER": driver} if driver else None)
                try:
                    self.assertTrue(window, "the window did not appear")
                    self.wait_for(p, shot)
                    time.sleep(0.5)
                    seen = self.grab(window, "grab.png")
                finally:
                    self.finish(p)
                self.assertEqual(seen.size, (450, 720))
                self.assertEqual(differing(self.picture(shot), seen), 0)
                if driver == "software":
                    self.assertEqual(differing(self.picture(shot), self.picture("headless.png"), 0), 0)

    @unittest.skipUnless(GRAB, "needs DISPLAY, xdotool and ImageMagick's import")
    def test_a_change_reaches_the_window_without_a_shot(self):
        # The window draws only frames that differ; a tap's change must still be shown.
        p, window = self.start("wait 0.5\nshot before.png\n" + SWAP_TAP + "\nwait 4\n",
                               "--demo", "--size", "400x640")
        try:
            self.assertTrue(window, "the window did not appear")
            self.wait_for(p, "before.png")
            time.sleep(1)
            seen = self.grab(window, "grab.png")
        finally:
            self.finish(p)
        self.assertTrue(near(self.picture("before.png").getpixel(SWAP_PIXEL), BLUE))
        self.assertTrue(near(seen.getpixel(SWAP_PIXEL), ORANGE), seen.getpixel(SWAP_PIXEL))

    @unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs DISPLAY and xdotool")
    def test_a_recorded_session_replays_headless_to_the_same_store_and_picture(self):
        # A player with a store already: the data folder as it was before the session is kept.
        self.assertRan(self.play("wait 0.1\n", "--set", "Coin=100"))
        start = os.path.join(self.dir, "start")
        shutil.copytree(self.data, start)
        analytics = os.path.join(self.data, "analytics.jsonl")

        def event(name):  # the simulated SDK's analytics so far
            if not os.path.exists(analytics):
                return False
            with open(analytics) as f:
                return any(json.loads(line).get("event") == name for line in f if line.endswith("\n"))

        def stored(key):
            try:
                return self.stored().get(key, 0) > 0
            except sqlite3.Error:
                return False

        def until(what, seconds=60):
            deadline = time.time() + seconds
            while time.time() < deadline and p.poll() is None and not what():
                time.sleep(0.1)
            self.assertTrue(what(), "the game did not get there")

        def px(x, y):  # a design point of the 450 x 720 window (800 x 1280 units) as a pixel
            return str(round(x * 0.5625)), str(round((1280 - y) * 0.5625))

        def click(x, y, then=2.0):
            subprocess.run(["xdotool", "mousemove", "--window", window, *px(x, y), "click", "1"], check=True)
            time.sleep(then)

        def drag(x1, y1, x2, y2):
            run = lambda *a: subprocess.run(["xdotool", *a], check=True)  # noqa: E731
            run("mousemove", "--window", window, *px(x1, y1), "mousedown", "1")
            for i in range(1, 9):
                time.sleep(0.05)
                run("mousemove", "--window", window, *px(x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8))
            time.sleep(0.1)
            run("mouseup", "1")
            time.sleep(0.8)

        # The session: home, mode, scene, level 1, played to its win by real drags, the
        # victory screen, the next level, the game menu's video coins (an SDK answer and a
        # reward), Escape; its window draws with SDL's software renderer, as headless does.
        record = os.path.join(self.dir, "session.txt")
        p, window = self.start("wait 2\nshot home.png\nwait 45\nshot last.png\n", "--size", "450x720",
                               "--record", record, env={"SDL_RENDER_DRIVER": "software"})
        try:
            self.assertTrue(window, "the window did not appear")
            self.wait_for(p, "home.png")
            time.sleep(0.5)
            click(410, 835)  # Easy
            click(400, 865, 2.5)  # scene 1
            click(120, 950)  # level 1
            until(lambda: event("guanqiandadian"))  # the level is open
            time.sleep(1)
            drag(206, 469, 306, 784)
            drag(379, 469, 450, 687)
            drag(522, 452, 450, 785)
            until(lambda: stored("Star_Number"))  # won
            time.sleep(4)
            click(400, 365, 3)  # the victory screen's button: Easy 1-2
            click(80, 110)  # the game menu
            click(400, 445)  # video coins: a 2-second video, then the coins
            until(lambda: stored("coinVideoTimes"))
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"], check=True, timeout=20)
        finally:
            self.finish(p)
        recorded = self.stored()
        self.assertGreater(recorded.get("Coin", 0), 100, "the video paid")
        self.assertEqual(recorded.get("coinVideoTimes"), 1)
        with open(record) as f:
            text = f.read()
        for line in ("\nsize 450x720\n", " down 0 ", " move 0 ", " up 0 ", " key back down\n", " sdk video 1\n",
                     " shot last.png\n"):
            self.assertIn(line, text)

        # Played again headless, as fast as it goes, from the data folder as it was.
        replay = os.path.join(self.dir, "replay")
        os.makedirs(replay)
        r = subprocess.run([QUORVANE, "--headless", "--fast", "--data-dir", start, "--script", record], cwd=replay,
                           capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.data = start
        self.assertEqual(self.stored(), recorded)
        for shot in ("home.png", "last.png"):
            self.assertEqual(differing(self.picture(shot), self.picture(os.path.join("replay", shot)), 0), 0, shot)

    @unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xwininfo"), "needs DISPLAY and xwininfo")
    def test_the_window_is_titled_quorvane_with_the_asked_size(self):
        script = self.write("play.txt", "wait 3\n")  # real time: no --fast
        p = subprocess.Popen([QUORVANE, "--demo", "--size", "360x640", "--data-dir", self.data, "--script", script],
                             cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        found = ""
        try:
            deadline = time.time() + 20
            while time.time() < deadline and p.poll() is None and not found:
                tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
                found = next((l for l in tree.splitlines() if '"Quorvane"' in l), "")
                time.sleep(0.1)
        finally:
            _, err = p.communicate(timeout=TIMEOUT)
        self.assertEqual(p.returncode, 0, err)
        self.assertIn("360x640", found, "no window titled Quorvane of 360x640 was seen")

    @unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs DISPLAY and xdotool")
    def test_a_mouse_click_lands_on_a_button(self):
        # The click goes through X and SDL like a player's; the script only waits and looks.
        script = self.write("play.txt", "wait 0.3\nshot before.png\nwait 2.7\nshot after.png\n")
        p = subprocess.Popen([QUORVANE, "--demo", "--size", "400x640", "--data-dir", self.data, "--script", script],
                             cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            window = ""
            deadline = time.time() + 20
            while time.time() < deadline and p.poll() is None and not window:
                found = subprocess.run(["xdotool", "search", "--name", "^Quorvane$"], capture_output=True, text=True)
                window = found.stdout.split()[0] if found.stdout.split() else ""
                time.sleep(0.1)
            self.assertTrue(window, "the window did not appear")
            # Click once the script has looked at the untouched button.
            before = os.path.join(self.dir, "before.png")
            while time.time() < deadline and p.poll() is None and not os.path.exists(before):
                time.sleep(0.05)
            time.sleep(0.2)
            # The swap button's centre: design (400, 1060) is pixel (200, 110) at half scale.
            subprocess.run(["xdotool", "mousemove", "--window", window, "200", "110", "click", "1"], check=True)
        finally:
            _, err = p.communicate(timeout=TIMEOUT)
        self.assertEqual(p.returncode, 0, err)
        self.assertTrue(near(self.picture("before.png").getpixel(SWAP_PIXEL), BLUE))
        self.assertTrue(near(self.picture("after.png").getpixel(SWAP_PIXEL), ORANGE))

    @unittest.skipUnless(os.environ.get("DISPLAY") and shutil.which("xdotool"), "needs DISPLAY and xdotool")
    def test_escape_in_the_window_is_the_games_back_key(self):
        # On the home screen with nothing open the back key shows the native ad of placement
        # 5 (the simulated SDK says this line) and the next one hides it again (silently).
        # Keys go through X and SDL like a player's; the script only keeps the program
        # running until it is stopped.
        said = "simulated SDK: native ad 5"
        script = self.write("play.txt", "wait 120\n")
        log_path = os.path.join(self.dir, "stderr.txt")
        with open(log_path, "w") as log:
            p = subprocess.Popen([QUORVANE, "--size", "450x720", "--data-dir", self.data,
                                  "--script", script], cwd=self.dir, stdout=subprocess.DEVNULL, stderr=log)

        def backs():
            with open(log_path, errors="replace") as f:
                return f.read().count(said)

        def press(*keys):
            subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", *keys], check=True, timeout=20)

        def settle(want, seconds):
            # Waits until `want` lines are there (or the time is up); then the count.
            deadline = time.time() + seconds
            while time.time() < deadline and p.poll() is None and backs() < want:
                time.sleep(0.05)
            return backs()

        try:
            window = ""
            deadline = time.time() + 30
            while time.time() < deadline and p.poll() is None and not window:
                found = subprocess.run(["xdotool", "search", "--name", "^Quorvane$"], capture_output=True, text=True)
                window = found.stdout.split()[0] if found.stdout.split() else ""
                time.sleep(0.1)
            self.assertTrue(window, "the window did not appear")
            # The loading screen comes first: press until the home screen answers.
            deadline = time.time() + 60
            while time.time() < deadline and p.poll() is None and backs() == 0:
                press("Escape")
                settle(1, 0.3)
            self.assertGreater(backs(), 0, "Escape never reached the home screen")
            time.sleep(1)  # presses still on their way land now
            before = backs()
            # Other keys are not the back key; one Escape is one back key, press and release.
            press("a", "Return", "space")
            self.assertEqual(settle(before + 1, 1), before, "a key other than the back key reached the game")
            # Two presses are two toggles, so exactly one of them shows the ad, whichever
            # state the presses of the loop left it in (one Escape doubled would show it twice).
            press("Escape")
            time.sleep(0.3)
            press("Escape")
            settle(before + 1, 10)
            time.sleep(0.5)
            self.assertEqual(backs(), before + 1, "one Escape should be one back key")
        finally:
            if p.poll() is None:
                p.terminate()
            p.wait(timeout=TIMEOUT)
        with open(log_path, errors="replace") as f:
            err = f.read()
        self.assertEqual(p.returncode, 0, err)  # SIGTERM ends the run cleanly


if __name__ == "__main__":
    unittest.main()
