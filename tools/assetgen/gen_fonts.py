#!/usr/bin/env python3
"""Copies the game's TrueType fonts and renders its bitmap fonts.

assets/fonts/ttf.txt names the free Debian fonts copied to fonts/tahoma.ttf and
fonts/tahomabd.ttf. Every assets/fonts/<name>.json is a bitmap-font recipe (TTF, pixel
size, character set, fill gradient, outline, drop shadow); it becomes an AngelCode BMFont
text file (info/common/page/chars/char and kerning lines) with one PNG page beside it,
"<name>_page0.png" (a name no picture uses, since "fonts" is searched before the root).

Glyphs are white or cream with a warm dark outline and a soft shadow, so that labels read
on the light, warm art and still take the engine's tint. Output is reproducible: glyphs in
code-point order, a fixed shelf packing, PNGs without metadata.

Usage: gen_fonts.py --src <repo>/assets --out <build>/Resources
"""

import argparse
import json
import math
import os
import sys


sys.dont_write_bytecode = True
from assetout import write_if_changed  # noqa: E402 (after the bytecode switch)

try:
    import numpy as np
    from PIL import Image, ImageDraw, ImageFilter, ImageFont, features
except ImportError:  # pragma: no cover - depends on the machine
    # Debian's interpreter carries python3-numpy and python3-pil; a private interpreter
    # found earlier on PATH may not. Run the same command again with Debian's.
    _SYSTEM = "/usr/bin/python3"
    if (os.path.exists(_SYSTEM) and os.path.realpath(sys.executable) != os.path.realpath(_SYSTEM)
            and not os.environ.get("QV_FONTS_REEXEC")):
        os.environ["QV_FONTS_REEXEC"] = "1"
        os.execv(_SYSTEM, [_SYSTEM] + sys.argv)
    raise

SPACING = 2  # free pixels between glyphs on the page (no bleeding when filtered)
BORDER = 1   # free pixels along the page edges
REQUIRED = ("path", "ttf", "size", "chars", "fill", "outline", "outline_width", "page_width")


class RecipeError(Exception):
    pass


def read_ttf_list(path):
    """ttf.txt -> list of (name, source path)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if " = " not in line:
                raise RecipeError("%s:%d: expected 'name.ttf = /source/path.ttf'" % (path, n))
            name, src = (s.strip() for s in line.split(" = ", 1))
            if not os.path.isfile(src):
                raise RecipeError("%s:%d: %s not found (is fonts-dejavu-core installed?)" % (path, n, src))
            out.append((name, src))
    return out


def charset(charset_text):
    if charset_text == "ascii":
        return [chr(c) for c in range(32, 127)]
    chars = sorted(set(charset_text))
    if not chars:
        raise RecipeError("empty character set")
    return chars


def load_recipes(src):
    """Every bitmap-font recipe, sorted by file name, with its characters resolved."""
    folder = os.path.join(src, "fonts")
    recipes = []
    for fn in sorted(os.listdir(folder)):
        if not fn.endswith(".json"):
            continue
        path = os.path.join(folder, fn)
        with open(path, encoding="utf-8") as f:
            try:
                r = json.load(f)
            except ValueError as e:
                raise RecipeError("%s: %s" % (path, e))
        missing = [k for k in REQUIRED if k not in r]
        if missing:
            raise RecipeError("%s: missing %s" % (path, ", ".join(missing)))
        if not r["path"].startswith("fonts/") or not r["path"].endswith(".fnt"):
            raise RecipeError("%s: path must be fonts/<name>.fnt" % path)
        r["chars_list"] = charset(r["chars"])
        r["recipe"] = path
        recipes.append(r)
    return recipes


def rgb(hexcolour):
    h = hexcolour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)], dtype=np.float64)


def mask(img):
    return np.asarray(img, dtype=np.float64) / 255.0


def render_glyph(ch, font, r, ascent, descent):
    """One glyph as a straight-alpha RGBA float array plus its pen origin in that array."""
    ow = r["outline_width"]
    soft = r.get("outline_soft", 0.0)
    dx, dy = r.get("shadow_offset", [0, 0])
    sblur = r.get("shadow_blur", 0.0)
    margin = ow + int(math.ceil(2 * max(soft, sblur))) + max(abs(dx), abs(dy)) + 2
    adv = font.getlength(ch)
    w = int(math.ceil(adv)) + 2 * margin + r["size"] // 2  # room for overhanging glyphs
    h = ascent + descent + 2 * margin
    ox, oy = margin, margin  # pen origin: left end of the advance, top of the ascender

    core_img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(core_img).text((ox, oy), ch, font=font, fill=255)
    ring_img = Image.new("L", (w, h), 0)
    ImageDraw.Draw(ring_img).text((ox, oy), ch, font=font, fill=255, stroke_width=ow, stroke_fill=255)
    if soft > 0:
        ring_img = ring_img.filter(ImageFilter.GaussianBlur(soft))
    core = mask(core_img)
    ring = np.maximum(mask(ring_img), core)

    shadow = np.zeros_like(ring)
    if r.get("shadow"):
        shifted = Image.new("L", (w, h), 0)
        shifted.paste(ring_img, (dx, dy))
        if sblur > 0:
            shifted = shifted.filter(ImageFilter.GaussianBlur(sblur))
        shadow = mask(shifted) * float(r.get("shadow_opacity", 0.5))

    # Fill: a gentle vertical gradient from the ascender to the baseline.
    top, bottom = rgb(r["fill"][0]), rgb(r["fill"][1])
    t = np.clip((np.arange(h, dtype=np.float64) - oy) / max(1, ascent), 0.0, 1.0)[:, None, None]
    fill = top * (1 - t) + bottom * t
    fill = np.broadcast_to(fill, (h, w, 3))

    # Shadow, then outline, then fill, each "over" the layers below (straight alpha).
    def over(src_c, src_a, dst_c, dst_a):
        out_a = src_a + dst_a * (1 - src_a)
        safe = np.where(out_a > 0, out_a, 1.0)
        out_c = (src_c * src_a[..., None] + dst_c * (dst_a * (1 - src_a))[..., None]) / safe[..., None]
        return out_c, out_a

    colour = np.broadcast_to(rgb(r.get("shadow", "#000000")), (h, w, 3))
    alpha = shadow
    colour, alpha = over(np.broadcast_to(rgb(r["outline"]), (h, w, 3)), ring, colour, alpha)
    colour, alpha = over(fill, core, colour, alpha)
    rgba = np.concatenate([colour, alpha[..., None]], axis=2)
    return rgba, ox, oy


def to_u8(rgba):
    return np.clip(np.round(rgba * 255.0), 0, 255).astype(np.uint8)


def build_font(r, ttf_paths):
    if r["ttf"] not in ttf_paths:
        raise RecipeError("%s: unknown ttf %s (not in ttf.txt)" % (r["recipe"], r["ttf"]))
    ttf = ttf_paths[r["ttf"]]
    font = ImageFont.truetype(ttf, r["size"], layout_engine=ImageFont.Layout.BASIC)
    ascent, descent = font.getmetrics()
    ow = r["outline_width"]
    glyphs = []
    for ch in r["chars_list"]:
        adv = font.getlength(ch)
        if ch.isspace():
            glyphs.append({"id": ord(ch), "img": None, "w": 0, "h": 0, "xoff": 0, "yoff": 0,
                           "xadv": int(round(adv + ow))})
            continue
        rgba, ox, oy = render_glyph(ch, font, r, ascent, descent)
        px = to_u8(rgba)
        ys, xs = np.nonzero(px[..., 3])
        if len(xs) == 0:
            raise RecipeError("%s: %r draws nothing in %s" % (r["recipe"], ch, r["ttf"]))
        x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        # The label's pen sits at the left edge of the outline; the line's top is the top of
        # the outline around the ascender.
        glyphs.append({"id": ord(ch), "img": px[y0:y1, x0:x1], "w": int(x1 - x0), "h": int(y1 - y0),
                       "xoff": int(x0 - ox + ow), "yoff": int(y0 - oy + ow),
                       "xadv": int(round(adv + ow))})

    # Shelf packing, tallest first, then by code point: fixed order, fixed bytes.
    page_w = r["page_width"]
    x, y, shelf = BORDER, BORDER, 0
    for g in sorted(glyphs, key=lambda g: (-g["h"], g["id"])):
        if g["img"] is None:
            g["x"], g["y"] = 0, 0
            continue
        if g["w"] + 2 * BORDER > page_w:
            raise RecipeError("%s: glyph %r wider than the page" % (r["recipe"], chr(g["id"])))
        if x + g["w"] + BORDER > page_w:
            x, y, shelf = BORDER, y + shelf + SPACING, 0
        g["x"], g["y"] = x, y
        x += g["w"] + SPACING
        shelf = max(shelf, g["h"])
    used_h = y + shelf + BORDER
    page_h = 32
    while page_h < used_h:
        page_h *= 2
    page = np.zeros((page_h, page_w, 4), dtype=np.uint8)
    for g in glyphs:
        if g["img"] is not None:
            page[g["y"]:g["y"] + g["h"], g["x"]:g["x"] + g["w"]] = g["img"]

    kernings = []
    if features.check("raqm"):
        kf = ImageFont.truetype(ttf, r["size"], layout_engine=ImageFont.Layout.RAQM)
        chars = [c for c in r["chars_list"] if not c.isspace()]
        single = {c: kf.getlength(c) for c in chars}
        for a in chars:
            for b in chars:
                k = int(round(kf.getlength(a + b) - single[a] - single[b]))
                if k:
                    kernings.append((ord(a), ord(b), k))

    name = os.path.splitext(os.path.basename(r["path"]))[0]
    page_file = name + "_page0.png"
    family, style = font.getname()
    lines = [
        'info face="%s" size=%d bold=%d italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=%d,%d outline=%d'
        % ("%s %s" % (family, style) if style != "Book" else family, r["size"], int("Bold" in style),
           SPACING, SPACING, ow),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
        "greenChnl=0 blueChnl=0" % (ascent + descent + 2 * ow, ascent + ow, page_w, page_h),
        'page id=0 file="%s"' % page_file,
        "chars count=%d" % len(glyphs),
    ]
    for g in sorted(glyphs, key=lambda g: g["id"]):
        lines.append("char id=%-5d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                     "xadvance=%-5d page=0  chnl=15"
                     % (g["id"], g["x"], g["y"], g["w"], g["h"], g["xoff"], g["yoff"], g["xadv"]))
    if kernings:
        lines.append("kernings count=%d" % len(kernings))
        for a, b, k in kernings:
            lines.append("kerning first=%-4d second=%-4d amount=%d" % (a, b, k))
    fnt = ("\n".join(lines) + "\n").encode("ascii")
    return fnt, page_file, Image.fromarray(page, "RGBA")


def png_bytes(img):
    import io
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=False, compress_level=9)  # PIL adds no metadata chunks
    return buf.getvalue()




def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    a = ap.parse_args()
    try:
        ttfs = read_ttf_list(os.path.join(a.src, "fonts", "ttf.txt"))
        recipes = load_recipes(a.src)
        out_fonts = os.path.join(a.out, "fonts")
        os.makedirs(out_fonts, exist_ok=True)
        for name, src in ttfs:
            with open(src, "rb") as f:
                write_if_changed(os.path.join(out_fonts, name), f.read())
        ttf_paths = dict(ttfs)
        for r in recipes:
            fnt, page_file, page = build_font(r, ttf_paths)
            write_if_changed(os.path.join(a.out, r["path"]), fnt)
            write_if_changed(os.path.join(out_fonts, page_file), png_bytes(page))
    except (RecipeError, OSError) as e:
        raise SystemExit("gen_fonts: %s" % e)


if __name__ == "__main__":
    main()
