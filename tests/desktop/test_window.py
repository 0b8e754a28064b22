#!/usr/bin/env python3
"""The `quorvane` program in a real window (an X display; the test command runs CTest
under Xvfb): the window opens with its title and size, a scripted tap and a real mouse
click land on a button of the widget demo, and Escape reaches the game screen as its back
key. Without DISPLAY the test starts its own Xvfb through xvfb-run,
and is skipped (status 77) when there is none."""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quorvane_run import QUORVANE, TIMEOUT, ProgramTest  # noqa: E402
from test_program import BLUE, ORANGE, SWAP_PIXEL, SWAP_TAP, near  # noqa: E402

WRAP = ()
if not os.environ.get("DISPLAY"):
    if shutil.which("xvfb-run"):
        WRAP = ("xvfb-run", "-a", "-s", "-screen 0 1024x768x24")
    else:
        print("no DISPLAY and no xvfb-run: window test skipped")
        sys.exit(77)


class Window(ProgramTest):
    def test_a_scripted_tap_lands_on_a_button_in_the_window(self):
        r = self.play("wait 0.2\nshot before.png\n" + SWAP_TAP + "\nwait 0.1\nshot after.png\n",
                      "--demo", "--size", "400x640", wrap=WRAP, headless=False)
        self.assertRan(r)
        self.assertEqual(self.picture("after.png").size, (400, 640))
        self.assertTrue(near(self.picture("before.png").getpixel(SWAP_PIXEL), BLUE))
        self.assertTrue(near(self.picture("after.png").getpixel(SWAP_PIXEL), ORANGE))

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
