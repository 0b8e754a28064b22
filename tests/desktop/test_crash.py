#!/usr/bin/env python3
"""The crash record, as a tester meets it: the program with a fault to order (quorvane_faults,
built with the tests only) crashes on the back key; the record in the data folder names the
cause, the build and the faulting function with its line, holds no stored value, and its
replay script, played from a copy of the data folder as it was, crashes the same way at the
same frame; asked for, it also holds the store as the session began, which its replay
starts from. The next start says where the record is, once, and keeps the last five. A fault
inside the handler, a full disk and a read-only data folder while the record is written lose
nothing of the store."""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from killrun import check_round, read_store, read_trace  # noqa: E402
from quorvane_run import QUORVANE, TIMEOUT, ProgramTest, quorvane_lines  # noqa: E402

FAULTS = os.environ.get("QUORVANE_FAULTS", "")

# The faulting function in the symbolic backtrace, with its file and line.
FAULT_LINE = r"injectedFault\(\)( \[clone [^]]*\])? at \S*QuorvaneWithFaults\.cpp:\d+"
# Easy 1-1 played to its win (with --level Easy 1 1 at 800 x 1280), then the back key.
WIN_THEN_BACK = """wait 1.5
drag 206 469 306 784 0.4
wait 0.3
drag 379 469 450 687 0.4
wait 0.3
drag 522 452 450 785 0.4
wait 4.0
key back
wait 1
"""
# From the home screen to the scene selection, then the back key.
HOME_THEN_BACK = "wait 1.5\ntap 410 835\nwait 1.2\nkey back\nwait 1\n"


class CrashRecord(ProgramTest):
    def setUp(self):
        super().setUp()
        if not FAULTS or not os.access(FAULTS, os.X_OK):
            self.fail("QUORVANE_FAULTS does not name the program with faults: %r" % FAULTS)

    def faulty(self, fault, script_path, *args, data=None):
        env = dict(os.environ, QV_TEST_FAULT=fault)
        cmd = [FAULTS, "--headless", "--fast", "--size", "800x1280", "--data-dir", data or self.data,
               "--script", script_path, *args]
        return subprocess.run(cmd, cwd=self.dir, env=env, capture_output=True, text=True, timeout=TIMEOUT)

    def records(self, data=None):
        return sorted(p.rstrip("/") for p in glob.glob(os.path.join(data or self.data, "crashes", "*", "")))

    def report(self, record):
        with open(os.path.join(record, "report.txt"), errors="replace") as f:
            return f.read()

    def test_a_crash_record_names_the_fault_and_its_replay_crashes_the_same_way(self):
        # A player with a store of their own; six older records lie in the folder.
        self.assertRan(self.run_program("--headless", "--fast", "--set", "Coin=4321", "--script",
                                        self.write("wait.txt", "wait 0.1\n")))
        for n in range(6):
            old = os.path.join(self.data, "crashes", "2000010%d-000000-1" % n)
            os.makedirs(old)
            for name, text in (("report.txt", "cause: SIGBUS (bus error)\n"), ("told", "")):
                with open(os.path.join(old, name), "w") as f:
                    f.write(text)
        before = os.path.join(self.dir, "before")
        shutil.copytree(self.data, before)

        r = self.faulty("segv", self.write("play.txt", HOME_THEN_BACK))
        self.assertEqual(r.returncode, -signal.SIGSEGV, r.stderr)
        said = [l for l in quorvane_lines(r.stderr) if "crashed" in l]
        self.assertEqual(len(said), 1, r.stderr)
        record = re.search(r"the crash record is in (\S+)", said[0]).group(1)
        report = self.report(record)
        self.assertTrue(report.startswith("cause: SIGSEGV"), report)
        self.assertRegex(report, r"build: quorvane \S+ \(commit [0-9a-f]{7,}|unknown\)")
        # The faulting function, with its file and line, from the symbolic backtrace.
        self.assertRegex(report, FAULT_LINE)
        frame = re.search(r"^frame: (\d+)", report, re.M).group(1)
        # No stored value of the player's in any file of the record.
        for name in os.listdir(record):
            with open(os.path.join(record, name), errors="replace") as f:
                self.assertNotIn("4321", f.read(), name)

        # Played again from the data folder as it was: the same fault at the same frame.
        again = self.faulty("segv", os.path.join(record, "replay.txt"), data=before)
        self.assertEqual(again.returncode, -signal.SIGSEGV, again.stderr)
        second = [r for r in self.records(before) if not os.path.basename(r).startswith("2000")]
        self.assertEqual(len(second), 1)
        replayed = self.report(second[0])
        self.assertRegex(replayed, FAULT_LINE)
        self.assertIn("frame: %s\n" % frame, replayed)

        # The next start says where the record is and how to play it, once; five are kept.
        first = self.run_program("--headless", "--fast", "--script", self.write("wait.txt", "wait 0.1\n"))
        self.assertRan(first)
        lines = [l for l in quorvane_lines(first.stderr) if "crashed" in l]
        self.assertEqual(len(lines), 1, first.stderr)
        self.assertIn("the last run crashed (SIGSEGV", lines[0])
        self.assertIn(os.path.join(record, "report.txt"), lines[0])
        self.assertIn("--script " + os.path.join(record, "replay.txt"), lines[0])
        kept = self.records()
        self.assertEqual(len(kept), 5)
        self.assertEqual(kept[-1], record)
        later = self.run_program("--headless", "--fast", "--script", self.write("wait.txt", "wait 0.1\n"))
        self.assertEqual([l for l in quorvane_lines(later.stderr) if "crashed" in l], [])
        self.assertEqual(self.stored()["Coin"], 4321)

    def test_asked_for_the_record_holds_the_store_as_it_began_and_replays_from_it(self):
        self.assertRan(self.run_program("--headless", "--fast", "--set", "Coin=4321", "--script",
                                        self.write("wait.txt", "wait 0.1\n")))
        r = self.faulty("segv", self.write("play.txt", HOME_THEN_BACK), "--crash-store", "--set", "Coin=7")
        self.assertEqual(r.returncode, -signal.SIGSEGV, r.stderr)
        [record] = self.records()
        self.assertIn("--data-dir A_FOLDER_WITH_start.db_AS_settings.db", self.report(record))
        check, start = read_store(os.path.join(record, "start.db"))
        self.assertEqual((check, start.get("Coin")), ("ok", 4321), "before the session's own --set")

        replay = os.path.join(self.dir, "replay-data")
        os.makedirs(replay)
        shutil.copy(os.path.join(record, "start.db"), os.path.join(replay, "settings.db"))
        again = self.faulty("segv", os.path.join(record, "replay.txt"), data=replay)
        self.assertEqual(again.returncode, -signal.SIGSEGV, again.stderr)
        frame = re.search(r"^frame: \d+", self.report(record), re.M).group(0)
        self.assertIn(frame + "\n", self.report(self.records(replay)[0]))

    def test_each_fault_is_recorded_with_its_cause(self):
        cases = [
            ("fpe", signal.SIGFPE, "cause: SIGFPE"),
            ("ill", signal.SIGILL, "cause: SIGILL"),
            ("abort", signal.SIGABRT, "cause: SIGABRT"),
            ("throw", signal.SIGABRT, "cause: an uncaught exception: a fault to order"),
        ]
        script = self.write("play.txt", HOME_THEN_BACK)
        for fault, sig, cause in cases:
            with self.subTest(fault=fault):
                data = os.path.join(self.dir, "data-" + fault)
                r = self.faulty(fault, script, data=data)
                self.assertEqual(r.returncode, -sig, r.stderr)
                records = self.records(data)
                self.assertEqual(len(records), 1, r.stderr)
                report = self.report(records[0])
                self.assertTrue(report.startswith(cause), report[:200])
                self.assertRegex(report, FAULT_LINE)

    def test_a_record_that_cannot_be_written_loses_nothing_of_the_store(self):
        script = self.write("play.txt", WIN_THEN_BACK)
        for fault in ("in-handler", "full-disk", "read-only"):
            with self.subTest(fault=fault):
                data = os.path.join(self.dir, "data-" + fault)
                os.makedirs(data)
                os.chmod(data, 0o777)  # so that the read-only case may still read its store as nobody
                trace = os.path.join(self.dir, "trace-%s.txt" % fault)
                r = self.faulty(fault, script, "--level", "Easy", "1", "1", "--trace-writes", trace, data=data)
                self.assertEqual(r.returncode, -signal.SIGSEGV, r.stderr)
                check, after = read_store(os.path.join(data, "settings.db"))
                acked, in_flight = read_trace(trace)
                self.assertIn("Star_Number", acked, "the win was stored before the fault")
                self.assertEqual(check_round({}, check, after, acked, in_flight), [])
                records = self.records(data)
                if fault == "read-only":
                    self.assertEqual(records, [])
                    self.assertIn("no crash record", r.stderr)
                elif fault == "full-disk":
                    self.assertLessEqual(os.path.getsize(os.path.join(records[0], "report.txt")), 64)
                else:
                    self.assertTrue(self.report(records[0]).startswith("cause: SIGSEGV"))
                    self.assertNotIn("\nbacktrace:\n", self.report(records[0]), "the handler ended at its fault")
                # And the game starts again on that store, as it was.
                os.chmod(data, 0o755)
                r = subprocess.run([QUORVANE, "--headless", "--fast", "--data-dir", data, "--script",
                                    self.write("wait.txt", "wait 0.1\n")], capture_output=True, text=True,
                                   timeout=TIMEOUT)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(read_store(os.path.join(data, "settings.db"))[1]["Star_Number"], after["Star_Number"])


if __name__ == "__main__":
    unittest.main()
