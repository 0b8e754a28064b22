#!/usr/bin/env python3
"""The game's pictures in the build's resource folder (QV_RESOURCES): every path the game
asks for exists as a clean PNG of the size the screens rely on, the hexagon atlas has
every frame inside its texture, the twelve piece colours stay apart in greyscale, the art
table in docs/art.md matches what is generated, and the generators are reproducible."""

import os
import plistlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

RES = os.environ.get("QV_RESOURCES", "")
ROOT = os.environ.get("QV_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETGEN = os.path.join(ROOT, "tools", "assetgen")
LANGUAGES = range(5)

PRELOAD = [
    "CSBs/gonggong/dtban.png", "CSBs/gonggong/ditu.png", "CSBs/gonggong/ditu2.png",
    "CSBs/gonggong/ditu2_2.png", "CSBs/01shouye/banner.png", "CSBs/01shouye/cloud.png",
    "CSBs/01shouye/feiyufengjing.png", "CSBs/01shouye/haichuanfengjing.png",
    "CSBs/01shouye/jiandanmoshi2.png", "CSBs/01shouye/kuannanmoshi2.png",
    "CSBs/01shouye/putoumoshi2.png", "CSBs/01shouye/shouye02.png", "CSBs/01shouye/weijiesuo.png",
    "CSBs/01shouye/yuelufning.png", "CSBs/09qiandao/BT_qiandaojiemian.png",
    "CSBs/09qiandao/FJ_03.png", "CSBs/09qiandao/queren.png", "CSBs/09qiandao/shuangbeilqu1.png",
    "CSBs/09qiandao/xuanzheliwu.png",
]
# path -> (w, h) where the game's layout depends on the size, else None.
REQUIRED = {
    "MARROWICK.png": (800, 1280),          # scaled by visible size / 800 x 1280
    "xiaoyuanshudiban.png": (780, 408),    # drawn at 408 / height = 1, centred under the tray
    "guochang.png": None,                  # checked below: scaled by width / 50
    "loading_video.png": (120, 120),       # the video loading overlay's spinner, drawn unscaled
    "backButton.png": None,
    "thishibanjia.png": None,
    "GameHex.png": None,
}
REQUIRED.update({p: None for p in PRELOAD})
for _l in LANGUAGES:
    for _n in ("tip25", "tip12", "next", "freeTishi", "freeTishi2"):
        REQUIRED["picLaguages/%d/%s.png" % (_l, _n)] = None

HEX_FRAMES = ["Hexagonal.png", "Hexagonal_Bottom.png", "MoveBox_Bottom.png"] + \
    ["HexColor%d.png" % i for i in range(1, 14)]
HEX_SIZE = (74, 64)


# ------------------------------------------------------------------------------ PNG reading

def png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, out = 8, []
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        crc, = struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])
        if zlib.crc32(tag + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in " + tag.decode("latin-1"))
        out.append((tag, body))
        pos += 12 + n
    return out


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError(path + ": not a PNG")
    return struct.unpack(">II", head[16:24])


def png_rgba(path):
    """Decode an 8-bit RGBA, non-interlaced PNG -> (w, h, rows of bytes)."""
    with open(path, "rb") as fh:
        chunks = png_chunks(fh.read())
    ihdr = chunks[0][1]
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    if (depth, ctype, interlace) != (8, 6, 0):
        raise ValueError(path + ": expected 8-bit RGBA")
    raw = zlib.decompress(b"".join(b for t, b in chunks if t == b"IDAT"))
    stride, bpp = w * 4, 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def parse_rect(s):
    nums = [int(v) for v in re.findall(r"-?\d+", s)]
    return nums


def load_atlas():
    with open(os.path.join(RES, "GameHex.plist"), "rb") as fh:
        return plistlib.load(fh)


def run_generators(out):
    for gen in ("gen_pictures.py", "gen_atlas.py"):
        subprocess.run([sys.executable, os.path.join(ASSETGEN, gen), "--src", os.path.join(ROOT, "assets"),
                        "--out", out], check=True)


def tree_bytes(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for f in files:
            p = os.path.join(root, f)
            with open(p, "rb") as fh:
                found[os.path.relpath(p, folder)] = fh.read()
    return found


class ResourceTest(unittest.TestCase):
    def setUp(self):
        if not RES or not os.path.isdir(RES):
            self.fail("QV_RESOURCES must name the build's resource folder (got %r)" % RES)


class PicturePaths(ResourceTest):
    def test_every_required_picture_exists_as_clean_png(self):
        missing = [p for p in sorted(REQUIRED) if not os.path.isfile(os.path.join(RES, p))]
        self.assertEqual(missing, [], "pictures missing from the resource folder")
        for p, size in sorted(REQUIRED.items()):
            with open(os.path.join(RES, p), "rb") as fh:
                tags = [t for t, _ in png_chunks(fh.read())]
            self.assertEqual(set(tags), {b"IHDR", b"IDAT", b"IEND"}, p + ": stray chunks break reproducibility")
            if size:
                self.assertEqual(png_size(os.path.join(RES, p)), size, p)

    def test_pictures_that_swap_on_one_button_share_a_size(self):
        groups = [["thishibanjia.png"] + ["picLaguages/%d/%s.png" % (l, n) for l in LANGUAGES for n in ("tip25", "tip12")],
                  ["picLaguages/%d/next.png" % l for l in LANGUAGES],
                  ["picLaguages/%d/%s.png" % (l, n) for l in LANGUAGES for n in ("freeTishi", "freeTishi2")]]
        for g in groups:
            sizes = {p: png_size(os.path.join(RES, p)) for p in g}
            self.assertEqual(len(set(sizes.values())), 1, sizes)

    def test_transition_card_covers_tall_screens(self):
        # the game scales "guochang.png" by visible width / 50
        w, h = png_size(os.path.join(RES, "guochang.png"))
        self.assertEqual(w, 50)
        self.assertGreaterEqual(h * 800 / w, 1422, "must cover an 800 x 1422 screen")

    def test_frame_background_is_full_design_size(self):
        self.assertEqual(png_size(os.path.join(RES, "CSBs/KuangJia/bg.png")), (800, 1280))


class VideoSpinner(ResourceTest):
    """loading_video.png turns about its middle on a black dim (100 of 255) while a video starts."""

    def test_spinner_shows_its_turn_and_stays_inside_its_frame(self):
        w, h, rows = png_rgba(os.path.join(RES, "loading_video.png"))
        alpha = [[rows[y][x * 4 + 3] / 255.0 for x in range(w)] for y in range(h)]
        border = [alpha[y][x] for y in range(h) for x in range(w) if x in (0, w - 1) or y in (0, h - 1)]
        self.assertEqual(max(border), 0.0, "the edge must stay clear, or the turning square shows")
        self.assertGreater(max(max(r) for r in alpha), 0.99, "nothing opaque to see")
        # A picture that looks the same a quarter turn on would seem to stand still.
        total = sum(map(sum, alpha))
        moved = sum(abs(alpha[y][x] - alpha[w - 1 - x][y]) for y in range(h) for x in range(w))
        self.assertGreater(moved / total, 0.2, "looks the same after a quarter turn")
        # Light enough to read on the dimmed screen.
        lit = [(0.2126 * r[x * 4] + 0.7152 * r[x * 4 + 1] + 0.0722 * r[x * 4 + 2]) / 255.0
               for y, r in enumerate(rows) for x in range(w) if alpha[y][x] > 0.9]
        self.assertGreater(sum(lit) / len(lit), 0.5, "too dark for the black dim")


class HexAtlas(ResourceTest):
    def test_every_frame_lies_inside_the_texture_without_overlap(self):
        pl = load_atlas()
        meta = pl["metadata"]
        self.assertEqual(meta["format"], 2)
        self.assertEqual(meta["textureFileName"], "GameHex.png")
        tw, th = png_size(os.path.join(RES, "GameHex.png"))
        self.assertEqual(parse_rect(meta["size"]), [tw, th])
        frames = pl["frames"]
        self.assertEqual(sorted(set(HEX_FRAMES) - set(frames)), [])
        rects = []
        for name in HEX_FRAMES:
            f = frames[name]
            x, y, w, h = parse_rect(f["frame"])
            self.assertEqual((w, h), HEX_SIZE, name)
            self.assertEqual(parse_rect(f["sourceSize"]), list(HEX_SIZE), name)
            self.assertEqual(parse_rect(f["sourceColorRect"]), [0, 0, w, h], name)
            self.assertEqual(parse_rect(f["offset"]), [0, 0], name)
            self.assertIs(f["rotated"], False, name)
            self.assertTrue(0 <= x and 0 <= y and x + w <= tw and y + h <= th, name + " outside the texture")
            rects.append((name, x, y, w, h))
        for i, (a, ax, ay, aw, ah) in enumerate(rects):
            for b, bx, by, bw, bh in rects[i + 1:]:
                apart = ax + aw + 2 <= bx or bx + bw + 2 <= ax or ay + ah + 2 <= by or by + bh + 2 <= ay
                self.assertTrue(apart, "%s and %s overlap or touch" % (a, b))

    def _frames_luma(self):
        pl = load_atlas()
        tw, th, rows = png_rgba(os.path.join(RES, "GameHex.png"))
        out = {}
        for name in HEX_FRAMES:
            x, y, w, h = parse_rect(pl["frames"][name]["frame"])
            px = []
            for yy in range(y, y + h):
                r = rows[yy]
                for xx in range(x, x + w):
                    R, G, B, A = r[xx * 4:xx * 4 + 4]
                    px.append(((0.2126 * R + 0.7152 * G + 0.0722 * B) / 255.0, A / 255.0))
            out[name] = px
        return out

    def test_piece_colours_stay_apart_in_greyscale(self):
        # Each tile's mark, found without colour: the pixels of the tile's middle whose grey
        # value is far from the tile's own body. Two marks must differ in shape, not only in
        # brightness, so that colour-blind players and greyscale screens tell them apart.
        lum = self._frames_luma()
        w, _ = HEX_SIZE
        idx = [yy * w + xx for yy in range(12, 50) for xx in range(18, 56)]
        marks = {}
        for i in range(1, 13):
            px = lum["HexColor%d.png" % i]
            self.assertTrue(all(px[k][1] > 0.99 for k in idx), "HexColor%d: tile not opaque in its middle" % i)
            vals = sorted(px[k][0] for k in idx)
            body, spread = vals[len(vals) // 2], vals[-1] - vals[0]
            self.assertGreater(spread, 0.3, "HexColor%d: its mark hardly shows in greyscale" % i)
            marks[i] = {k for k in idx if abs(px[k][0] - body) > 0.45 * spread}
            self.assertGreater(len(marks[i]), 60, "HexColor%d: mark too small" % i)
        for i in range(1, 13):
            for j in range(i + 1, 13):
                a, b = marks[i], marks[j]
                self.assertGreater(1 - len(a & b) / len(a | b), 0.25,
                                   "HexColor%d and HexColor%d have marks of nearly the same shape" % (i, j))

    def test_cells_are_hexagons_with_clear_corners(self):
        lum = self._frames_luma()
        w, h = HEX_SIZE
        for name in ["Hexagonal.png", "HexColor13.png"] + ["HexColor%d.png" % i for i in range(1, 13)]:
            px = lum[name]
            corners = [px[0][1], px[w - 1][1], px[(h - 1) * w][1], px[h * w - 1][1]]
            self.assertEqual(max(corners), 0.0, name + ": frame corners must be clear")
            self.assertGreater(px[(h // 2) * w + w // 2][1], 0.99, name + ": centre must be opaque")


class ArtTable(ResourceTest):
    def test_docs_list_every_generated_picture_with_its_size(self):
        with open(os.path.join(ROOT, "docs", "art.md"), encoding="utf-8") as fh:
            rows = re.findall(r"^\| `([^`]+\.png)` \| (\d+) × (\d+) \|", fh.read(), re.M)
        documented = {p: (int(w), int(h)) for p, w, h in rows}
        listing = subprocess.run([sys.executable, os.path.join(ASSETGEN, "gen_pictures.py"), "--src",
                                  os.path.join(ROOT, "assets"), "--out", tempfile.gettempdir(), "--list"],
                                 check=True, capture_output=True, text=True).stdout
        generated = {}
        for line in listing.splitlines():
            path, size = line.split("\t")[:2]
            w, h = size.split("x")
            generated[path] = (int(w), int(h))
        generated["GameHex.png"] = png_size(os.path.join(RES, "GameHex.png"))
        self.assertEqual(sorted(set(generated) - set(documented)), [], "generated but not in docs/art.md")
        self.assertEqual(sorted(set(documented) - set(generated)), [], "in docs/art.md but not generated")
        for p, size in generated.items():
            self.assertEqual(documented[p], size, p)
            self.assertEqual(png_size(os.path.join(RES, p)), size, p + " in the resource folder")


class Reproducible(unittest.TestCase):
    def test_two_runs_give_identical_bytes(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            run_generators(a)
            run_generators(b)
            ta, tb = tree_bytes(a), tree_bytes(b)
            self.assertGreater(len(ta), 50)
            self.assertEqual(sorted(ta), sorted(tb))
            differ = [p for p in ta if ta[p] != tb[p]]
            self.assertEqual(differ, [], "files differ between two runs")


if __name__ == "__main__":
    unittest.main()
