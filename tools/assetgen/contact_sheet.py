#!/usr/bin/env python3
"""Contact sheet of the build's pictures: every PNG under the resource folder, and every
frame of every atlas plist, drawn on a checkerboard and labelled with its path and size,
flowed onto numbered PNG pages for review. --grey renders the pages in greyscale, the check
that the piece colours stay apart without colour.

Usage: contact_sheet.py --res <build>/Resources --out out/art [--grey] [--only SUBSTRING]
"""

import argparse
import os
import plistlib
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as ak  # noqa: E402  (also selects an interpreter that has PIL)
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

PAGE_W, PAGE_H = 1800, 1300
BOX_W, BOX_H = 400, 300      # largest thumbnail
MARGIN, LABEL_H = 24, 40


def atlas_frames(res, plist_path):
    with open(plist_path, "rb") as fh:
        pl = plistlib.load(fh)
    tex_name = pl.get("metadata", {}).get("textureFileName")
    if not tex_name:
        return []
    tex_path = os.path.join(os.path.dirname(plist_path), tex_name)
    if not os.path.exists(tex_path):
        return []
    tex = Image.open(tex_path).convert("RGBA")
    rel = os.path.relpath(plist_path, res)
    out = []
    for name in sorted(pl.get("frames", {}), key=lambda n: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", n)]):
        x, y, w, h = [int(v) for v in re.findall(r"-?\d+", pl["frames"][name]["frame"])]
        out.append(("%s : %s" % (rel, name), tex.crop((x, y, x + w, y + h))))
    return out


def items(res, only=None):
    found = []
    plists = []
    for root, dirs, files in os.walk(res):
        dirs.sort()
        for f in sorted(files):
            p = os.path.join(root, f)
            if f.endswith(".png"):
                found.append((os.path.relpath(p, res), Image.open(p).convert("RGBA")))
            elif f.endswith(".plist"):
                plists.append(p)
    frames = []
    for p in plists:
        try:
            frames += atlas_frames(res, p)
        except Exception:  # a localisation table or another plain plist
            pass
    allitems = frames + found
    if only:
        allitems = [it for it in allitems if only in it[0]]
    return allitems


def checker(w, h, grey):
    im = Image.new("RGBA", (w, h), (236, 236, 236, 255) if grey else (238, 232, 224, 255))
    d = ImageDraw.Draw(im)
    s = 10
    for y in range(0, h, s):
        for x in range((y // s) % 2 * s, w, 2 * s):
            d.rectangle((x, y, x + s - 1, y + s - 1), fill=(214, 214, 214, 255) if grey else (222, 212, 200, 255))
    return im


def thumb(im):
    w, h = im.size
    scale = min(BOX_W / w, BOX_H / h)
    if w <= 80 and h <= 80:
        scale = min(scale, 2.0)   # small frames twice their size, never blurred further
    else:
        scale = min(scale, 1.0)
    if scale != 1.0:
        im = im.resize((max(1, round(w * scale)), max(1, round(h * scale))),
                       Image.NEAREST if scale > 1 else Image.LANCZOS)
    return im, scale


def render(allitems, out, grey):
    font = ImageFont.truetype(ak.FONT_LATIN, 15)
    small = ImageFont.truetype(ak.FONT_LATIN.replace("-Bold", ""), 13)
    pages = []
    page = None
    x = y = row_h = 0

    def new_page():
        p = Image.new("RGBA", (PAGE_W, PAGE_H), (255, 255, 255, 255))
        return p
    for label, im in allitems:
        t, scale = thumb(im)
        cw = max(t.width, 120, int(font.getlength(label)) + 4)
        ch = t.height + LABEL_H
        if page is None:
            page, x, y, row_h = new_page(), MARGIN, MARGIN, 0
        if x + cw > PAGE_W - MARGIN:
            x, y, row_h = MARGIN, y + row_h + MARGIN, 0
        if y + ch > PAGE_H - MARGIN:
            pages.append(page)
            page, x, y, row_h = new_page(), MARGIN, MARGIN, 0
        page.alpha_composite(checker(t.width, t.height, grey), (x, y))
        page.alpha_composite(t, (x, y))
        d = ImageDraw.Draw(page)
        d.text((x, y + t.height + 4), label, font=font, fill=(40, 30, 25, 255))
        note = "%d x %d" % im.size + ("" if scale == 1.0 else "  (shown at %.2fx)" % scale)
        d.text((x, y + t.height + 22), note, font=small, fill=(110, 100, 95, 255))
        x += cw + MARGIN
        row_h = max(row_h, ch)
    if page is not None:
        pages.append(page)
    os.makedirs(out, exist_ok=True)
    prefix = "contact_grey_" if grey else "contact_"
    for f in os.listdir(out):
        if f.startswith(prefix) and f.endswith(".png") and re.match(prefix + r"\d+\.png$", f):
            os.remove(os.path.join(out, f))
    names = []
    for i, p in enumerate(pages, 1):
        if grey:
            p = p.convert("L").convert("RGBA")
        path = os.path.join(out, "%s%02d.png" % (prefix, i))
        ak.write_png(path, ak.np.asarray(p))
        names.append(path)
    return names


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True, help="the build's resource folder")
    ap.add_argument("--out", required=True, help="folder for the pages")
    ap.add_argument("--grey", action="store_true", help="render the pages in greyscale")
    ap.add_argument("--only", help="only pictures whose label contains this text")
    a = ap.parse_args()
    allitems = items(a.res, a.only)
    if not allitems:
        raise SystemExit("no pictures under " + a.res)
    for p in render(allitems, a.out, a.grey):
        print(p)


if __name__ == "__main__":
    main()
