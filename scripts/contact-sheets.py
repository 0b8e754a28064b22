#!/usr/bin/python3
"""One contact sheet from a folder of screen pictures (NN-name.png): every picture scaled
to a third, six to a row, each labelled with its name, on one PNG.

Usage: contact-sheets.py --in DIR --out SHEET.png --title TEXT
"""
import argparse
import glob
import os

from PIL import Image, ImageDraw, ImageFont

COLUMNS, SCALE, MARGIN, LABEL = 6, 3, 16, 30


def font(size):
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--in", dest="src", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--title", default="")
    a = ap.parse_args()
    files = sorted(glob.glob(os.path.join(a.src, "*.png")))
    if not files:
        raise SystemExit("contact-sheets: no pictures in " + a.src)
    pics = [Image.open(f).convert("RGB") for f in files]
    tw, th = pics[0].width // SCALE, pics[0].height // SCALE
    rows = (len(pics) + COLUMNS - 1) // COLUMNS
    top = 50 if a.title else MARGIN
    sheet = Image.new("RGB", (MARGIN + COLUMNS * (tw + MARGIN), top + rows * (th + LABEL + MARGIN)), (40, 42, 54))
    d = ImageDraw.Draw(sheet)
    if a.title:
        d.text((MARGIN, 12), a.title, fill=(240, 240, 240), font=font(24))
    f = font(16)
    for i, (path, pic) in enumerate(zip(files, pics)):
        x = MARGIN + (i % COLUMNS) * (tw + MARGIN)
        y = top + (i // COLUMNS) * (th + LABEL + MARGIN)
        sheet.paste(pic.resize((tw, th), Image.LANCZOS), (x, y + LABEL))
        name = os.path.splitext(os.path.basename(path))[0].split("-", 1)[-1]
        d.text((x, y + 6), name, fill=(230, 230, 230), font=f)
    sheet.save(a.out, optimize=True)


if __name__ == "__main__":
    main()
