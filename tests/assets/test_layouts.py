#!/usr/bin/env python3
"""The layout documents in the build's resource folder (QV_RESOURCES): "CSBs/KuangJia.csb"
(the screen frame) and "CSBs/gameScene.csb" (the game screen's controls). They parse, hold
the nodes the game looks up by name under the parents it looks in, keep the board and tray
clear, let touches through where they must and take them where they must, their timeline
folds the menu out over frames 0-40 and back over 60-100, every picture and font they name
exists, and the generator copies them reproducibly and refuses broken ones."""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

RES = os.environ.get("QV_RESOURCES", "")
ROOT = os.environ.get("QV_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GEN = os.path.join(ROOT, "tools", "assetgen", "gen_layouts.py")
SEARCH_PATHS = ["CSBs", "fonts", "sounds", "Animations"]

# Board and tray at 800 x 1280 (docs/geometry.md): the largest board spans 667..1153, the
# tray background 246..654.
BOARD_TOP = 1153
TRAY_BOTTOM = 246

MENU = "Button_7"
FOLD_OUT = ["Button_7_2", "Button_7_3", "Button_7_4", "Button_7_5"]
SKIP_AND_HINT = ["Button_7_0", "Button_7_1"]


# ------------------------------------------------------------------------------ helpers

def load(rel):
    with open(os.path.join(RES, rel), encoding="utf-8") as f:
        return json.load(f)


def resolve(name):
    """The file the game opens for `name` (search paths first, then the root), or None."""
    for candidate in [sp + "/" + name for sp in SEARCH_PATHS] + [name]:
        if os.path.isfile(os.path.join(RES, candidate)):
            return os.path.join(RES, candidate)
    return None


def read(path):
    with open(path, "rb") as f:
        return f.read()


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(path + ": not a PNG")
    return struct.unpack(">II", head[16:24])


def walk(node, parent=None):
    """(node, parent) for every node of a tree, parents first."""
    yield node, parent
    for c in node.get("children", []):
        yield from walk(c, node)


def child(node, name):
    hits = [c for c in node.get("children", []) if c.get("name") == name]
    return hits[0] if len(hits) == 1 else None


def pictures_of(node):
    out = []
    for k in ("image", "normal", "pressed", "disabled", "backgroundImage"):
        v = node.get(k)
        if isinstance(v, str):
            out.append(v)
        elif isinstance(v, dict) and "file" in v:
            out.append(v["file"])
    return out


def sample(track, frame):
    """The track's value at `frame`, as the timeline plays it: the first key's before it,
    the last key's after it, linear between keys (a step for visible and image)."""
    keys = track["keys"]

    def val(k):
        v = k["value"]
        if isinstance(v, bool):
            return (1.0 if v else 0.0,)
        return tuple(float(x) for x in v) if isinstance(v, list) else (float(v),)
    if frame <= keys[0]["frame"]:
        return val(keys[0])
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame < b["frame"]:
            if track["property"] in ("visible", "image") or a.get("tween") is False:
                return val(a)
            t = (frame - a["frame"]) / (b["frame"] - a["frame"])
            return tuple((1 - t) * x + t * y for x, y in zip(val(a), val(b)))
    return val(keys[-1])


class Pose:
    """A node's position, scale and opacity at a frame: its document values, overridden by
    the tracks that drive it."""

    def __init__(self, doc, path, node):
        self.node = node
        self.tracks = {t["property"]: t for t in doc["timeline"]["tracks"] if t["node"] == path}

    def at(self, frame):
        n = self.node
        pos = tuple(n.get("position", [0, 0]))
        scale = n.get("scale", 1)
        scale = (scale, scale) if not isinstance(scale, list) else tuple(scale)
        opacity = n.get("opacity", 255)
        if "position" in self.tracks:
            pos = sample(self.tracks["position"], frame)
        if "scale" in self.tracks:
            s = sample(self.tracks["scale"], frame)
            scale = (s[0], s[0]) if len(s) == 1 else s
        if "opacity" in self.tracks:
            opacity = sample(self.tracks["opacity"], frame)[0]
        return pos, scale, opacity

    def rect(self, frame):
        """(left, bottom, right, top) of the node's normal picture, in its parent."""
        (x, y), (sx, sy), _ = self.at(frame)
        w, h = png_size(resolve(self.node["normal"]))
        ax, ay = self.node.get("anchor", [0.5, 0.5])
        return (x - ax * w * sx, y - ay * h * sy, x + (1 - ax) * w * sx, y + (1 - ay) * h * sy)


def close(a, b):
    """Poses or samples equal but for float rounding (a blend of two equal keys)."""
    if isinstance(a, (tuple, list)):
        return len(a) == len(b) and all(close(x, y) for x, y in zip(a, b))
    return abs(a - b) < 1e-6


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class LayoutCase(unittest.TestCase):
    def setUp(self):
        if not RES or not os.path.isdir(RES):
            self.fail("QV_RESOURCES must name the build's resource folder (got %r)" % RES)


# ------------------------------------------------------------------------------ game screen

class GameSceneLayoutTest(LayoutCase):
    def setUp(self):
        super().setUp()
        self.doc = load("CSBs/gameScene.csb")
        self.root = self.doc["root"]
        self.panel4 = child(self.root, "Panel_4")
        self.assertIsNotNone(self.panel4, '"Panel_4" must be one direct child of the root')
        self.panel5 = child(self.panel4, "Panel_5")
        self.assertIsNotNone(self.panel5, '"Panel_5" must be one direct child of "Panel_4"')
        self.poses = {n: Pose(self.doc, "Panel_4/Panel_5/" + n, child(self.panel5, n))
                      for n in [MENU] + SKIP_AND_HINT + FOLD_OUT}

    def test_the_game_finds_every_named_node_under_its_parent(self):
        jingbi = child(self.panel4, "jingbi")
        table = [  # (parent, name, type, bitmap font)
            (self.root, "Panel_4", "Panel", None),
            (self.panel4, "BitmapFontLabel_7", "TextBMFont", "fonts/level.fnt"),
            (self.panel4, "Panel_5", "Panel", None),
            (self.panel4, "jingbi", None, None),
            (jingbi or {}, "BitmapFontLabel_1_0", "TextBMFont", "fonts/coin.fnt"),
        ] + [(self.panel5, n, "Button", None) for n in [MENU] + SKIP_AND_HINT + FOLD_OUT]
        for parent, name, kind, font in table:
            with self.subTest(node=name):
                n = child(parent, name)
                self.assertIsNotNone(n, "%s is not one direct child of %s" % (name, parent.get("name")))
                if kind:
                    self.assertEqual(n["type"], kind)
                if font:
                    self.assertEqual(n.get("fntFile"), font)
        # Names the game looks up are unique, so no search by name finds another node.
        names = [n.get("name") for n, _ in walk(self.root) if n.get("name")]
        self.assertEqual(sorted(set(names)), sorted(names), "node names repeat")

    def test_panels_let_touches_through_and_buttons_take_them(self):
        self.assertEqual(self.panel4.get("size"), [800, 1280])
        for panel in (self.panel4, self.panel5):
            with self.subTest(panel=panel["name"]):
                self.assertFalse(panel.get("touchEnabled", False), "a touchable panel swallows the board's touches")
                self.assertFalse(panel.get("clipping", False), "the menu animation must not be clipped")
                self.assertEqual(panel.get("backgroundOpacity", 0), 0)
                self.assertNotIn("backgroundImage", panel)
        for name, pose in self.poses.items():
            b = pose.node
            with self.subTest(button=name):
                self.assertIsNot(b.get("touchEnabled", True), False)
                self.assertIsNot(b.get("enabled", True), False)
                self.assertIsNot(b.get("swallowTouches", True), False)
                self.assertIn("normal", b)
                self.assertIn("pressed", b)
                sizes = {png_size(resolve(b[k])) for k in ("normal", "pressed", "disabled") if k in b}
                self.assertEqual(len(sizes), 1, "the states of a button must share a size")

    def test_the_top_stays_on_the_top_bar_and_off_the_board(self):
        # The screen moves only the level label and jingbi to the visible top; any other
        # picture in Panel_4 would stay centred and slide off the bar on taller screens.
        for n, parent in walk(self.panel4):
            if n is self.panel4 or n is self.panel5 or parent is self.panel5:
                continue
            if parent is self.panel4 and n.get("name") in ("jingbi", "BitmapFontLabel_7"):
                continue
            if parent is self.panel4:
                self.assertEqual(pictures_of(n), [], "%s must ride on jingbi or the label" % n.get("name"))
        jingbi = child(self.panel4, "jingbi")
        jx, jy = jingbi["position"]
        self.assertEqual(jingbi["type"], "Node", "jingbi keeps no size, so its children never shift")
        for n, _ in walk(jingbi):
            for pic in pictures_of(n):
                w, h = png_size(resolve(pic))
                ax, ay = n.get("anchor", [0.5, 0.5])
                x, y = n["position"]
                with self.subTest(picture=pic):
                    self.assertGreaterEqual(jy + y - ay * h, BOARD_TOP, "reaches into the board")
                    self.assertLessEqual(jy + y + (1 - ay) * h, 1280)
                    self.assertGreaterEqual(jx + x - ax * w, 0)
                    self.assertLessEqual(jx + x + (1 - ax) * w, 800)
        # The level label's text centre lies on the level plate.
        label = child(self.panel4, "BitmapFontLabel_7")
        plate = [n for n, _ in walk(jingbi) if "level_plate" in "".join(pictures_of(n))]
        self.assertEqual(len(plate), 1)
        pw, ph = png_size(resolve(plate[0]["image"]))
        px, py = jx + plate[0]["position"][0], jy + plate[0]["position"][1]
        lx, ly = label["position"]
        self.assertLessEqual(abs(lx - px), pw / 4)
        self.assertLessEqual(abs(ly - py), ph / 4)

    def test_bottom_buttons_stay_below_the_tray_at_every_frame(self):
        self.assertEqual(self.panel5.get("position", [0, 0]), [0, 0])
        for frame in range(0, self.doc["timeline"]["duration"] + 1):
            for name, pose in self.poses.items():
                left, bottom, right, top = pose.rect(frame)
                self.assertLessEqual(top, TRAY_BOTTOM - 6, "%s at frame %d" % (name, frame))
                self.assertGreaterEqual(bottom, 0, "%s at frame %d" % (name, frame))
                self.assertGreaterEqual(left, 0, "%s at frame %d" % (name, frame))
                self.assertLessEqual(right, 800, "%s at frame %d" % (name, frame))

    def test_menu_folds_out_over_0_to_40_and_back_over_60_to_100(self):
        t = self.doc["timeline"]
        self.assertGreaterEqual(t["duration"], 100)
        menu = self.poses[MENU].rect(0)
        # Frame 0 (the screen pauses there): the fold-out buttons wait unseen under the menu
        # button; skip and hint stand fully shown.
        for name in FOLD_OUT:
            with self.subTest(button=name, frame=0):
                (x, y), _, opacity = self.poses[name].at(0)
                self.assertEqual(opacity, 0)
                self.assertTrue(menu[0] <= x <= menu[2] and menu[1] <= y <= menu[3])
        for name in SKIP_AND_HINT:
            with self.subTest(button=name, frame=0):
                pos, scale, opacity = self.poses[name].at(0)
                self.assertEqual((pos, scale, opacity), (tuple(self.poses[name].node["position"]), (1, 1), 255))
        # Frame 40: the four stand in a row, whole and opaque, apart from each other and the
        # menu button, in the order tasks, levels, more games, settings.
        rects = [self.poses[n].rect(40) for n in FOLD_OUT]
        for name, r in zip(FOLD_OUT, rects):
            _, scale, opacity = self.poses[name].at(40)
            self.assertTrue(close((scale, opacity), ((1, 1), 255)), name)
            self.assertFalse(overlaps(r, menu), name + " covers the menu button")
        for a, b in zip(rects, rects[1:]):
            self.assertFalse(overlaps(a, b))
            self.assertLess(a[0], b[0])
        # Every track is where the opening left it when the closing starts, and the closing
        # ends where the screen started.
        for tr in t["tracks"]:
            with self.subTest(track=tr["node"] + " " + tr["property"]):
                self.assertTrue(close(sample(tr, 40), sample(tr, 60)))
                self.assertTrue(close(sample(tr, 100), sample(tr, 0)))
        # The fold-out buttons move during the opening and stand still outside it.
        for name in FOLD_OUT:
            p = self.poses[name]
            self.assertNotEqual(p.at(0)[0], p.at(40)[0])
            self.assertTrue(close(p.at(40), p.at(50)), name)

    def test_no_track_fights_the_code(self):
        # The screen places these itself; a position track would undo that on every step.
        placed = {"Panel_4/Panel_5", "Panel_4/BitmapFontLabel_7", "Panel_4/jingbi", "Panel_5",
                  "BitmapFontLabel_7", "jingbi"}
        # The screen shows and hides these; a visible track would undo that.
        shown = {"Panel_4/Panel_5/" + n for n in FOLD_OUT + SKIP_AND_HINT} | set(FOLD_OUT + SKIP_AND_HINT)
        for tr in self.doc["timeline"]["tracks"]:
            self.assertFalse(tr["node"] in placed and tr["property"] == "position", tr["node"])
            self.assertFalse(tr["node"] in shown and tr["property"] == "visible", tr["node"])


# ------------------------------------------------------------------------------ frame, files

class FrameLayoutTest(LayoutCase):
    def test_frame_covers_the_design_area_and_has_frame_0(self):
        doc = load("CSBs/KuangJia.csb")
        root = doc["root"]
        self.assertEqual(root.get("position", [0, 0]), [0, 0])
        self.assertEqual(root.get("anchor", [0, 0]), [0, 0])
        self.assertEqual(root.get("size", [800, 1280]), [800, 1280])
        sprites = [c for c in root.get("children", []) if pictures_of(c)]
        self.assertTrue(sprites, "the frame shows no picture")
        for s in sprites:
            with self.subTest(node=s.get("name")):
                self.assertEqual(png_size(resolve(pictures_of(s)[0])), (800, 1280))
                self.assertEqual(s.get("anchor"), [0, 0])
                self.assertEqual(s.get("position"), [0, 0])
        self.assertGreaterEqual(doc["timeline"]["duration"], 0)


class LayoutFilesTest(LayoutCase):
    DOCS = ["CSBs/KuangJia.csb", "CSBs/gameScene.csb"]

    def test_every_picture_and_font_named_exists(self):
        for rel in self.DOCS:
            doc = load(rel)
            self.assertEqual(doc.get("version"), 1, rel)
            for n, _ in walk(doc["root"]):
                for pic in pictures_of(n):
                    with self.subTest(layout=rel, picture=pic):
                        self.assertIsNotNone(resolve(pic))
                        png_size(resolve(pic))
                if "fntFile" in n:
                    fnt = resolve(n["fntFile"])
                    self.assertIsNotNone(fnt, n["fntFile"])
                    with open(fnt, encoding="utf-8") as f:
                        pages = [line.split('file="')[1].split('"')[0] for line in f if line.startswith("page ")]
                    for page in pages:
                        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(fnt), page)), page)

    def run_gen(self, src, out):
        return subprocess.run([sys.executable, GEN, "--src", src, "--out", out],
                              capture_output=True, text=True, timeout=120)

    def test_generator_copies_the_sources_reproducibly(self):
        src = os.path.join(ROOT, "assets")
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out in (a, b):
                r = self.run_gen(src, out)
                self.assertEqual(r.returncode, 0, r.stderr)
            for rel in self.DOCS:
                name = os.path.basename(rel)[:-len(".csb")] + ".json"
                data = [read(os.path.join(a, rel)), read(os.path.join(b, rel)),
                        read(os.path.join(src, "layouts", name)), read(os.path.join(RES, rel))]
                self.assertEqual(data[0], data[1], rel)
                self.assertEqual(data[0], data[2], rel + " differs from its source")
                self.assertEqual(data[0], data[3], rel + " in the build is stale")

    def test_generator_refuses_a_broken_document_naming_the_fault(self):
        cases = [  # (document, words the error line must hold)
            ({"version": 1, "root": {"type": "Node", "children": [
                {"type": "Sprite", "name": "a", "image": "CSBs/none.png"}]}},
             ["bad.json", "node 'a'", "CSBs/none.png"]),
            ({"version": 1, "root": {"type": "Node", "children": [
                {"type": "Sprite", "name": "h", "image": {"frame": "Hex.png", "plist": "None.plist"}}]}},
             ["node 'h'", "None.plist"]),
            ({"version": 1, "root": {"type": "Node", "children": [
                {"type": "TextBMFont", "name": "t", "fntFile": "fonts/none.fnt"}]}},
             ["node 't'", "fonts/none.fnt"]),
            ({"version": 1, "root": {"type": "Node", "children": [
                {"type": "Button", "name": "b", "normalImage": "x.png"}]}},
             ["node 'b'", 'unknown key "normalImage"']),
            ({"version": 1, "root": {"type": "Node", "children": [{"type": "Node", "name": "p"}]},
              "timeline": {"duration": 40, "tracks": [
                  {"node": "q", "property": "opacity", "keys": [{"frame": 0, "value": 0}]},
                  {"node": "p", "property": "opacity", "keys": [{"frame": 0, "value": 0},
                                                                {"frame": 60, "value": 255}]}]}},
             ["'q'", "no such node", "frame 60", "duration 40"]),
            ({"version": 2, "root": {"type": "Node"}}, ['"version" must be 1']),
            ('{"version": 1, "root": {"type": "Node",}}', ["not valid JSON", "line 1"]),
        ]
        for doc, words in cases:
            with self.subTest(words=words), tempfile.TemporaryDirectory() as d:
                os.makedirs(os.path.join(d, "src", "layouts"))
                with open(os.path.join(d, "src", "layouts", "bad.json"), "w", encoding="utf-8") as f:
                    f.write(doc if isinstance(doc, str) else json.dumps(doc))
                out = os.path.join(d, "out")
                os.makedirs(out)
                r = self.run_gen(os.path.join(d, "src"), out)
                self.assertNotEqual(r.returncode, 0)
                for w in words:
                    self.assertIn(w, r.stderr)
                self.assertEqual(os.listdir(out), [], "a refused document must not be written")


if __name__ == "__main__":
    unittest.main()
