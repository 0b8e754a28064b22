"""The include check itself: it passes the real tree and fails, naming the include line,
on a small tree with a cycle or with a floor that names one above it."""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("QV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SCRIPT = os.path.join(SOURCE, "scripts", "check_includes.py")


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class CheckIncludes(unittest.TestCase):
    def test_the_committed_tree_passes(self):
        r = run(SOURCE)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_a_cycle_between_two_classes_fails(self):
        root = tree({
            "Classes/block/puzzle/A.h": "#pragma once\n",
            "Classes/block/puzzle/A.cpp": '#include "Classes/block/puzzle/B.h"\n',
            "Classes/block/puzzle/B.h": "#pragma once\n",
            "Classes/block/puzzle/B.cpp": '#include "Classes/block/puzzle/A.h"\n',
            "Classes/block/puzzle/C.cpp": '#include "Classes/block/puzzle/A.h"\n',
        })
        r = run(root)
        self.assertEqual(r.returncode, 1)
        self.assertIn("include cycle between A, B", r.stdout)
        self.assertIn('Classes/block/puzzle/B.cpp includes "Classes/block/puzzle/A.h"', r.stdout)
        self.assertNotIn(" C", r.stdout.split("\n")[0])

    def test_a_longer_loop_fails(self):
        root = tree({
            "Classes/block/goals/A.h": '#include "Classes/block/goals/B.h"\n',
            "Classes/block/goals/B.h": '#include "Classes/block/goals/C.h"\n',
            "Classes/block/goals/C.cpp": '#include "Classes/block/goals/A.h"\n',
        })
        r = run(root)
        self.assertEqual(r.returncode, 1)
        self.assertIn("include cycle between A, B, C", r.stdout)

    def test_a_base_piece_naming_a_screen_fails(self):
        root = tree({
            "Classes/block/frame/CommonTool.cpp": '#include "Classes/block/goals/AchievementSystem.h"\n',
            "Classes/block/frame/LayerTags.h": '#include "Classes/block/sdk/SetLayer.h"\n',
            "Classes/block/sdk/SetLayer.h": '#include "Classes/block/sdk/SocialFrame.h"\n',
            "Classes/block/sdk/SocialFrame.h": '#include "Classes/block/frame/BaseLayer.h"\n',
            "Classes/block/frame/BaseLayer.cpp": '#include "Classes/block/sdk/SDKUtil.h"\n',
            "Classes/block/frame/AppDelegate.cpp": '#include "Classes/block/puzzle/GameScene.h"\n',
            "Classes/block/goals/AchievementSystem.h": "#pragma once\n",
        })
        r = run(root)
        self.assertEqual(r.returncode, 1)
        self.assertIn('CommonTool.cpp includes "Classes/block/goals/AchievementSystem.h"', r.stdout)
        self.assertIn('LayerTags.h includes "Classes/block/sdk/SetLayer.h"', r.stdout)
        self.assertNotIn("BaseLayer", r.stdout)  # the SDK facade is a service, not a screen
        self.assertNotIn("AppDelegate", r.stdout)  # start-up names the first screen
        self.assertIn("2 include faults", r.stdout)

    def test_each_floor_is_told_by_its_folder(self):
        # New files, listed nowhere: each takes its folder's floor.
        root = tree({
            "Classes/block/puzzle/rules/Newrule.cpp": '#include "Classes/block/frame/StoredState.h"\n',
            "Classes/block/frame/Newbase.cpp": '#include "Classes/block/puzzle/rules/Board.h"\n'
                                               '#include "Classes/block/sdk/Newservice.h"\n',
            "Classes/block/sdk/Newservice.h": '#include "Classes/block/frame/StoredState.h"\n',
            "Classes/block/sdk/Newservice.cpp": '#include "Classes/block/navigation/OutScene.h"\n',
            "Classes/block/frame/Newtool.cpp": '#include "Classes/block/sdk/Newservice2.h"\n',
            "Classes/block/sdk/Newservice2.h": '#include "Classes/block/sdk/SDKUtil.h"\n',
            "Classes/block/goals/Newscreen.cpp": '#include "Classes/block/frame/AppDelegate.h"\n',
            "engine/scene/Newnode.cpp": '#include "Classes/block/frame/StoredState.h"\n',
            "Classes/block/frame/Newhost.cpp": '#include "desktop/DesktopHost.h"\n',
        })
        r = run(root)
        self.assertEqual(r.returncode, 1)
        out = r.stdout
        self.assertIn('Newrule.cpp includes "Classes/block/frame/StoredState.h": the rules floor names the base', out)
        # A class of sdk/ that reaches a screen is a screen, and the base may not name it.
        self.assertIn('Newbase.cpp includes "Classes/block/sdk/Newservice.h": the base floor names the screens', out)
        self.assertNotIn("Newbase.cpp includes \"Classes/block/puzzle/rules", out)
        self.assertNotIn("Newtool", out)  # a plain service sits with the base
        self.assertIn('Newscreen.cpp includes "Classes/block/frame/AppDelegate.h"', out)
        self.assertIn('engine/scene/Newnode.cpp includes "Classes/block/frame/StoredState.h"', out)
        self.assertIn('Newhost.cpp includes "desktop/DesktopHost.h"', out)


if __name__ == "__main__":
    unittest.main()
