"""Running the built `quorvane` program in tests: where it is, a scratch folder to run it
in, and small readers for what it leaves behind (PNG pixels, stored values)."""

import os
import shutil
import sqlite3
import subprocess
import tempfile
import unittest

from PIL import Image

QUORVANE = os.environ.get("QUORVANE", "")
TIMEOUT = 120  # generous for the sanitizer build; a run takes about a second


class ProgramTest(unittest.TestCase):
    """Each test runs the program in its own empty folder (its current directory), with its
    own data folder, so relative screenshot paths and stored state stay apart."""

    def setUp(self):
        if not QUORVANE or not os.access(QUORVANE, os.X_OK):
            self.fail("QUORVANE does not name the built program: %r" % QUORVANE)
        self.dir = tempfile.mkdtemp(prefix="quorvane-test-")
        self.data = os.path.join(self.dir, "data")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def run_program(self, *args, env=None, data_dir=True, wrap=()):
        cmd = list(wrap) + [QUORVANE] + list(args)
        if data_dir:
            cmd += ["--data-dir", self.data]
        return subprocess.run(cmd, cwd=self.dir, env=env, capture_output=True, text=True, timeout=TIMEOUT)

    def play(self, script, *args, wrap=(), headless=True):
        path = self.write("play.txt", script)
        extra = ["--headless", "--fast"] if headless else ["--fast"]
        return self.run_program(*extra, "--script", path, *args, wrap=wrap)

    def resources_with(self, replaced):
        """A resource folder like the build's, of links to its files, except the files named
        in `replaced` (relative path -> text), which are written with that text (None: left
        out)."""
        source = os.path.realpath(os.path.join(os.path.dirname(QUORVANE), "..", "Resources"))
        target = os.path.join(self.dir, "Resources")
        for folder, dirs, files in os.walk(source):
            here = os.path.join(target, os.path.relpath(folder, source))
            os.makedirs(here, exist_ok=True)
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), source)
                if rel not in replaced:
                    os.symlink(os.path.join(folder, name), os.path.join(here, name))
        for rel, text in replaced.items():
            if text is None:
                continue
            with open(os.path.join(target, rel), "w") as f:
                f.write(text)
        return target

    def assertRan(self, r, status=0):
        self.assertEqual(r.returncode, status, "exit status %d, stderr:\n%s" % (r.returncode, r.stderr))

    def picture(self, name):
        path = os.path.join(self.dir, name)
        self.assertTrue(os.path.isfile(path), "no screenshot " + path)
        return Image.open(path).convert("RGB")

    def stored(self):
        db = sqlite3.connect(os.path.join(self.data, "settings.db"))
        try:
            return dict(db.execute("SELECT key, value FROM kv").fetchall())
        finally:
            db.close()


def quorvane_lines(stderr):
    return [l for l in stderr.splitlines() if l.startswith("quorvane:")]
