#!/usr/bin/env python3
"""The game's fonts, sounds and localised texts in the build's resource folder
(QV_RESOURCES): every path the game asks for resolves the way the engine resolves it and
holds a real file of its kind; bitmap fonts carry every character they promise, drawn light
on a dark outline; sounds decode, have sane lengths and levels, start and end in silence,
and the placement tock stays clean when started twelve times at once; every table has every
key, with the printf specifiers of English, and fits the label it goes into; generating
again gives the same bytes."""

import glob
import json
import os
import plistlib
import re
import subprocess
import sys
import tempfile
import unittest
import wave

try:
    from PIL import Image, ImageFont
except ImportError:  # pragma: no cover - depends on the machine
    _SYSTEM = "/usr/bin/python3"
    if (os.path.exists(_SYSTEM) and os.path.realpath(sys.executable) != os.path.realpath(_SYSTEM)
            and not os.environ.get("QV_TEST_REEXEC")):
        os.environ["QV_TEST_REEXEC"] = "1"
        os.execv(_SYSTEM, [_SYSTEM] + sys.argv)
    raise

RES = os.environ.get("QV_RESOURCES", "")
ROOT = os.environ.get("QV_SOURCE_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
ASSETGEN = os.path.join(ROOT, "tools", "assetgen")
GENERATORS = ("gen_fonts.py", "gen_sounds.py", "gen_texts.py")
SEARCH_PATHS = ("CSBs", "fonts", "sounds", "Animations")  # set by the application at launch

# Every sound the screens play, as the game names it.
SOUNDS = [
    "button.ogg", "audio_shape_Choice.ogg", "audio_shape_complete1.ogg", "audio_shape_give_up.ogg",
    "audio_btn_Sign_out.ogg", "sounds/audio_victory.ogg", "sounds/audio_gameover_in.ogg",
    "sounds/unlock.ogg", "sounds/reward.mp3", "sounds/audio_coin_out.ogg", "sounds/audio_coin_in.ogg",
]
TOCK = "audio_shape_complete1.ogg"
TOCKS_AT_ONCE = 12  # the largest piece covers this many cells, one tock each, same instant
TTFS = ["fonts/tahoma.ttf", "fonts/tahomabd.ttf"]
# Bitmap fonts and the characters their labels are known to show.
BITMAP_FONTS = {
    "fonts/loading.fnt": "0123456789%",
    "fonts/daoju.fnt": "0123456789x+",
    "fonts/coin.fnt": "0123456789/+",
    "fonts/level.fnt": "0123456789- Level",
}
TABLES = ["languages/en.plist", "languages/ge.plist", "languages/fr.plist", "languages/it.plist"]
SPECIFIER = re.compile(r"%(?:\d+\$)?[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcspn%]")


def resolve(name):
    """The engine's lookup: each search path under the root in order, then the root."""
    for sp in SEARCH_PATHS:
        p = os.path.join(RES, sp, name)
        if os.path.isfile(p):
            return p
    p = os.path.join(RES, name)
    return p if os.path.isfile(p) else None


def read_fnt(path):
    """AngelCode text format -> (info, common, pages, chars, declared count)."""
    info, common, pages, chars, count = None, None, {}, {}, None
    with open(path, encoding="ascii") as f:
        for line in f:
            tag = line.split(None, 1)[0] if line.strip() else ""
            kv = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
            if tag == "info":
                info = kv
            elif tag == "common":
                common = {k: int(v) for k, v in kv.items()}
            elif tag == "page":
                pages[int(kv["id"])] = kv["file"].strip('"')
            elif tag == "chars":
                count = int(kv["count"])
            elif tag == "char":
                chars[int(kv["id"])] = {k: int(v) for k, v in kv.items()}
    return info, common, pages, chars, count


def decode(path):
    """Any effect -> (rate, channels, list of per-channel sample lists in -1..1)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "d.wav")
        if path.endswith(".ogg"):
            cmd = ["oggdec", "-Q", "-o", wav, path]
        else:
            cmd = ["lame", "--quiet", "--decode", path, wav]
        subprocess.run(cmd, check=True)
        with wave.open(wav) as w:
            rate, ch, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
            raw = w.readframes(n)
    assert width == 2
    import array
    a = array.array("h")
    a.frombytes(raw)
    if sys.byteorder == "big":
        a.byteswap()
    return rate, ch, [[x / 32768.0 for x in a[c::ch]] for c in range(ch)]


def db(x):
    import math
    return 20 * math.log10(max(x, 1e-9))


def read_keys():
    rows = []
    with open(os.path.join(ASSETS, "languages", "keys.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.lstrip().startswith("#"):
                key, font, size, room = line.split()[:4]
                rows.append((key, font, int(size), room))
    return rows


def run_generators(out):
    for gen in GENERATORS:
        subprocess.run([sys.executable, os.path.join(ASSETGEN, gen), "--src", ASSETS, "--out", out], check=True)


def tree(folder):
    out = {}
    for dirpath, _, files in os.walk(folder):
        for fn in files:
            p = os.path.join(dirpath, fn)
            with open(p, "rb") as f:
                out[os.path.relpath(p, folder)] = f.read()
    return out


def game_sources():
    for p in sorted(glob.glob(os.path.join(ROOT, "Classes", "**", "*.cpp"), recursive=True)):
        with open(p, encoding="utf-8", errors="replace") as f:
            yield p, f.read()


class ResourceTest(unittest.TestCase):
    def setUp(self):
        if not RES or not os.path.isdir(RES):
            self.fail("QV_RESOURCES must name the build's resource folder (build the 'assets' target)")


class Sounds(ResourceTest):
    def test_every_sound_resolves_to_a_real_encoded_file(self):
        for name in SOUNDS:
            with self.subTest(name=name):
                p = resolve(name)
                self.assertIsNotNone(p, "%s not found through the search paths" % name)
                with open(p, "rb") as f:
                    head = f.read(4096)
                if name.endswith(".ogg"):
                    self.assertEqual(head[:4], b"OggS")
                    self.assertIn(b"\x01vorbis", head, "not a Vorbis stream")
                else:
                    sync = head[:3] == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)
                    self.assertTrue(sync, "no ID3 tag or MPEG frame sync")

    def test_levels_lengths_and_silent_ends(self):
        for name in SOUNDS:
            with self.subTest(name=name):
                rate, ch, chans = decode(resolve(name))
                self.assertEqual(rate, 44100)
                length = len(chans[0]) / rate
                self.assertTrue(0.05 <= length <= 2.0, "%.3f s" % length)
                peak = max(max(abs(x) for x in c) for c in chans)
                if name == TOCK:
                    self.assertLess(db(peak), -18, "the placement tock must stay quiet")
                else:
                    self.assertTrue(-12.5 <= db(peak) <= -2.0, "peak %.1f dBFS" % db(peak))
                for c in chans:
                    # A jump from or to silence is a click. The codecs smear a fast attack a
                    # little ahead of itself, so allow a few percent of the peak.
                    self.assertLess(db(abs(c[0])), db(peak) - 24, "starts with a click")
                    self.assertLess(db(abs(c[-1])), db(peak) - 24, "ends with a click")

    def test_twelve_tocks_started_together_do_not_clip(self):
        _, _, chans = decode(resolve(TOCK))
        peak = max(abs(x) for x in chans[0])
        self.assertLess(db(peak * TOCKS_AT_ONCE), -1.0,
                        "%d tocks at once peak at %.1f dBFS" % (TOCKS_AT_ONCE, db(peak * TOCKS_AT_ONCE)))

    def test_sounds_named_by_game_code_exist(self):
        pattern = re.compile(r'"((?:sounds/)?[A-Za-z0-9_]+\.(?:ogg|mp3|wav))"')
        for path, text in game_sources():
            for name in pattern.findall(text):
                with self.subTest(source=os.path.relpath(path, ROOT), sound=name):
                    self.assertIsNotNone(resolve(name))


class Fonts(ResourceTest):
    def recipes(self):
        out = {}
        for p in sorted(glob.glob(os.path.join(ASSETS, "fonts", "*.json"))):
            with open(p, encoding="utf-8") as f:
                r = json.load(f)
            chars = [chr(c) for c in range(32, 127)] if r["chars"] == "ascii" else list(r["chars"])
            out[r["path"]] = chars
        return out

    def test_truetype_fonts_are_real_fonts(self):
        for name in TTFS:
            with self.subTest(name=name):
                p = resolve(name)
                self.assertIsNotNone(p)
                with open(p, "rb") as f:
                    self.assertIn(f.read(4), (b"\x00\x01\x00\x00", b"true", b"OTTO"))
                self.assertTrue(ImageFont.truetype(p, 20).getlength("Quorvane") > 0)

    def test_bitmap_fonts_parse_and_hold_every_declared_glyph(self):
        recipes = self.recipes()
        for name in BITMAP_FONTS:
            self.assertIn(name, recipes, "no recipe makes %s" % name)
        for name, declared in recipes.items():
            with self.subTest(font=name):
                p = resolve(name)
                self.assertIsNotNone(p)
                info, common, pages, chars, count = read_fnt(p)
                self.assertIsNotNone(info, "no info line")
                self.assertIsNotNone(common, "no common line")
                self.assertEqual(count, len(chars), "chars count does not match the char lines")
                self.assertEqual(sorted(pages), list(range(common["pages"])))
                images = {}
                for pid, fn in pages.items():
                    img_path = os.path.join(os.path.dirname(p), fn)
                    self.assertTrue(os.path.isfile(img_path), "page %s missing" % fn)
                    img = Image.open(img_path)
                    self.assertEqual(img.size, (common["scaleW"], common["scaleH"]))
                    self.assertEqual(img.mode, "RGBA")
                    self.assertNotIn("dpi", img.info, "page carries metadata")
                    images[pid] = img
                self.assertTrue(0 < common["base"] <= common["lineHeight"])
                for ch in set(declared) | set(BITMAP_FONTS.get(name, "")):
                    self.assertIn(ord(ch), chars, "%r missing" % ch)
                    g = chars[ord(ch)]
                    self.assertGreater(g["xadvance"], 0, "%r has no advance" % ch)
                    if ch == " ":
                        continue
                    img = images[g["page"]]
                    box = (g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"])
                    self.assertTrue(g["width"] > 0 and g["height"] > 0 and box[2] <= img.width and box[3] <= img.height,
                                    "%r lies outside its page" % ch)
                    self.assertTrue(0 <= g["yoffset"] and g["yoffset"] + g["height"] <= common["lineHeight"] + 8,
                                    "%r sits outside the line" % ch)
                    self.assertIsNotNone(img.crop(box).getbbox(), "%r is blank" % ch)

    def test_glyphs_are_light_on_a_dark_outline(self):
        # The engine tints bitmap labels; a light fill takes any tint and the outline keeps
        # the label readable on the light art.
        for name in BITMAP_FONTS:
            with self.subTest(font=name):
                p = resolve(name)
                _, _, pages, chars, _ = read_fnt(p)
                g = chars[ord("8")]
                img = Image.open(os.path.join(os.path.dirname(p), pages[g["page"]]))
                px = img.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"])).getdata()
                solid = [(r + gg + b) / 3 for r, gg, b, a in px if a == 255]
                self.assertTrue(solid, "no opaque pixels")
                self.assertGreater(max(solid), 225, "fill is not light")
                self.assertLess(min(solid), 120, "no dark outline")

    def test_fonts_named_by_game_code_exist(self):
        pattern = re.compile(r'"(fonts/[A-Za-z0-9_]+\.(?:fnt|ttf))"')
        for path, text in game_sources():
            for name in pattern.findall(text):
                with self.subTest(source=os.path.relpath(path, ROOT), font=name):
                    self.assertIsNotNone(resolve(name))


class Texts(ResourceTest):
    def load_tables(self):
        tables = {}
        for name in TABLES:
            p = os.path.join(RES, name)
            self.assertTrue(os.path.isfile(p), "%s missing" % name)
            with open(p, "rb") as f:
                tables[name] = plistlib.load(f)
        return tables

    def test_every_table_has_every_key_and_the_english_specifiers(self):
        keys = [k[0] for k in read_keys()]
        self.assertEqual(len(keys), len(set(keys)), "keys.txt lists a key twice")
        tables = self.load_tables()
        english = tables["languages/en.plist"]
        for name, table in tables.items():
            with self.subTest(table=name):
                self.assertIsInstance(table, dict)
                self.assertEqual(sorted(table), sorted(keys))
                for k in keys:
                    self.assertIsInstance(table[k], str)
                    self.assertTrue(table[k].strip(), "%s is empty" % k)
                    self.assertEqual(SPECIFIER.findall(table[k]), SPECIFIER.findall(english[k]), k)
                    self.assertNotIn("%", SPECIFIER.sub("", table[k]), "%s has a stray %%" % k)
                if name != "languages/en.plist":
                    same = [k for k in keys if table[k] == english[k]]
                    self.assertLess(len(same), len(keys) // 5, "untranslated: %s" % ", ".join(same))

    def test_texts_that_precede_a_number_leave_a_gap(self):
        # "Scene " + "3", "Reach grade " + "12": the number must not touch the word.
        tables = self.load_tables()
        for key, _, _, room in read_keys():
            if "+" in room:
                for name, table in tables.items():
                    with self.subTest(table=name, key=key):
                        text = table.get(key, " ")
                        self.assertTrue(text[-1] in " :\u00a0", repr(text))

    def test_texts_fit_their_labels(self):
        fonts = {"regular": resolve("fonts/tahoma.ttf"), "bold": resolve("fonts/tahomabd.ttf")}
        tables = self.load_tables()
        cache = {}
        for key, font, size, room in read_keys():
            if (font, size) not in cache:
                cache[font, size] = ImageFont.truetype(fonts[font], size)
            f = cache[font, size]
            m = re.fullmatch(r"(\d+)(?:x(\d+))?(?:\+(\d))?", room)
            width, height, digits = int(m.group(1)), m.group(2), m.group(3)
            ascent, descent = f.getmetrics()
            for name, table in tables.items():
                if key not in table:
                    continue  # reported by the key check
                text = table[key] + ("8" * int(digits) if digits else "")
                with self.subTest(table=name, key=key, text=text):
                    if height is None:
                        for line in text.split("\n"):
                            self.assertLessEqual(f.getlength(line), width, "too wide for one line")
                        continue
                    lines = 0
                    for para in text.split("\n"):
                        cur = ""
                        for word in para.split(" "):
                            trial = (cur + " " + word) if cur else word
                            if f.getlength(trial) <= width:
                                cur = trial
                            else:
                                self.assertLessEqual(f.getlength(word), width, "word %r too wide" % word)
                                lines += 1
                                cur = word
                        lines += 1
                    self.assertLessEqual(lines * (ascent + descent), int(height), "%d lines" % lines)

    def test_keys_used_by_game_code_are_listed(self):
        keys = {k[0] for k in read_keys()}
        pattern = re.compile(r'getStringByKey\(\s*"([^"]+)"')
        for path, text in game_sources():
            for key in pattern.findall(text):
                with self.subTest(source=os.path.relpath(path, ROOT), key=key):
                    self.assertIn(key, keys)


class Pipeline(ResourceTest):
    def test_generating_twice_gives_the_same_bytes_as_the_build(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            run_generators(a)
            run_generators(b)
            first, second = tree(a), tree(b)
            self.assertEqual(sorted(first), sorted(second))
            for rel in first:
                self.assertTrue(first[rel] == second[rel], "%s differs between two runs" % rel)
                built = os.path.join(RES, rel)
                self.assertTrue(os.path.isfile(built), "%s not in the build" % rel)
                with open(built, "rb") as f:
                    self.assertTrue(f.read() == first[rel], "%s in the build is stale" % rel)

    BROKEN_SOURCES = [
        # (file, change, what the error must name)
        ("it.txt", lambda t: re.sub(r"^win = .*\n", "", t, flags=re.M), r"it\.txt.*win"),
        ("ge.txt", lambda t: t + "winner = Sieger\n", r"ge\.txt.*winner"),
        ("fr.txt", lambda t: t + "win = Encore\n", r"fr\.txt:\d+: win defined twice"),
        ("fr.txt", lambda t: re.sub(r"^(win = .*)$", r"\1 %d", t, flags=re.M), r"fr\.txt: win: format specifiers"),
        ("en.txt", lambda t: re.sub(r"^(win = .*)$", r"\1 100%", t, flags=re.M), r"en\.txt: win: stray '%'"),
        ("it.txt", lambda t: re.sub(r'^Scene_Layer = .*$', 'Scene_Layer = "Scena ', t, flags=re.M),
         r"it\.txt:\d+: unterminated quote"),
        ("keys.txt", lambda t: t + "Easy_Mode bold 30 280 again\n", r"keys\.txt:\d+: key Easy_Mode listed twice"),
    ]

    def test_a_broken_translation_source_stops_the_build(self):
        for fn, change, message in self.BROKEN_SOURCES:
            with self.subTest(file=fn, message=message), tempfile.TemporaryDirectory() as tmp:
                src = os.path.join(tmp, "assets", "languages")
                os.makedirs(src)
                for name in os.listdir(os.path.join(ASSETS, "languages")):
                    with open(os.path.join(ASSETS, "languages", name), encoding="utf-8") as f:
                        text = f.read()
                    with open(os.path.join(src, name), "w", encoding="utf-8") as f:
                        f.write(change(text) if name == fn else text)
                out = os.path.join(tmp, "out")
                r = subprocess.run([sys.executable, os.path.join(ASSETGEN, "gen_texts.py"), "--src",
                                    os.path.dirname(src), "--out", out], capture_output=True, text=True)
                self.assertNotEqual(r.returncode, 0)
                self.assertRegex(r.stderr, message)
                self.assertFalse(os.path.exists(os.path.join(out, "languages")), "wrote tables anyway")

    def test_doc_lists_every_file_made(self):
        with open(os.path.join(ROOT, "docs", "sounds-fonts-texts.md"), encoding="utf-8") as f:
            doc = f.read()
        made = set(TTFS) | set(TABLES)
        for folder in ("fonts", "sounds"):
            for p in glob.glob(os.path.join(ASSETS, folder, "*.json")):
                with open(p, encoding="utf-8") as f:
                    made.add(json.load(f)["path"])
        for rel in sorted(made):
            with self.subTest(path=rel):
                self.assertIn('"%s"' % rel, doc)


if __name__ == "__main__":
    unittest.main()
