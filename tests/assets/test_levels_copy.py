"""The 40 committed level files reach the build's resource folder unchanged."""
import filecmp
import os
import unittest

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "xml")
RES = os.environ.get("QV_RESOURCES", "")


class LevelFilesInResources(unittest.TestCase):
    def test_every_mode_and_scene_has_both_files_byte_for_byte(self):
        for mode in ("Easy", "Normal", "Hard", "VeryHard"):
            for scene in range(1, 6):
                for name in (f"level{scene}.xml", f"level{scene}_all.xml"):
                    built = os.path.join(RES, "xml", mode, name)
                    self.assertTrue(os.path.isfile(built), built)
                    self.assertTrue(filecmp.cmp(os.path.join(SRC, mode, name), built, shallow=False), built)


if __name__ == "__main__":
    unittest.main()
