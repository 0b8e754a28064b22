#!/usr/bin/env python3
"""Builds the sprite-frame atlases (texture + XML plist at the resource root) from the frame
recipes under assets/pictures. Frames are packed in rows, in a fixed order (the order the
recipes declare them), each with 2 px of clear padding around it.

Usage: gen_atlas.py --src <repo>/assets --out <build>/Resources
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as ak  # noqa: E402

PAD = 2


def pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(frames, max_width=512):
    """Shelf packing in declaration order -> (placements, texture size)."""
    x = y = shelf = 0
    places = []
    for fr in frames:
        w, h = fr["size"]
        cw, ch = w + 2 * PAD, h + 2 * PAD
        if x + cw > max_width:
            x, y, shelf = 0, y + shelf, 0
        places.append((x + PAD, y + PAD))
        x += cw
        shelf = max(shelf, ch)
    used_w = max(px + fr["size"][0] + PAD for (px, _), fr in zip(places, frames))
    return places, (pow2(used_w), pow2(y + shelf))


def plist_xml(name, frames, places, size):
    def key(k):
        return "\t\t\t\t<key>%s</key>\n" % k

    def string(v):
        return "\t\t\t\t<string>%s</string>\n" % v
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n',
           '<plist version="1.0">\n', '\t<dict>\n', '\t\t<key>frames</key>\n', '\t\t<dict>\n']
    for fr, (x, y) in zip(frames, places):
        w, h = fr["size"]
        out.append("\t\t\t<key>%s</key>\n\t\t\t<dict>\n" % fr["name"])
        out.append(key("frame") + string("{{%d,%d},{%d,%d}}" % (x, y, w, h)))
        out.append(key("offset") + string("{0,0}"))
        out.append(key("rotated") + "\t\t\t\t<false/>\n")
        out.append(key("sourceColorRect") + string("{{0,0},{%d,%d}}" % (w, h)))
        out.append(key("sourceSize") + string("{%d,%d}" % (w, h)))
        out.append("\t\t\t</dict>\n")
    out.append("\t\t</dict>\n\t\t<key>metadata</key>\n\t\t<dict>\n")
    meta = "\t\t\t<key>%s</key>\n\t\t\t%s\n"
    out.append(meta % ("format", "<integer>2</integer>"))
    out.append(meta % ("realTextureFileName", "<string>%s.png</string>" % name))
    out.append(meta % ("size", "<string>{%d,%d}</string>" % size))
    out.append(meta % ("textureFileName", "<string>%s.png</string>" % name))
    out.append("\t\t</dict>\n\t</dict>\n</plist>\n")
    return "".join(out)


def build(name, frames, out_dir):
    places, size = pack(frames)
    tex = ak.Canvas(*size)
    for fr, (x, y) in zip(frames, places):
        c = fr["fn"]()
        if (c.w, c.h) != fr["size"]:
            raise SystemExit("%s/%s: drawn %dx%d, declared %dx%d" % (name, fr["name"], c.w, c.h, *fr["size"]))
        tex.px[y:y + c.h, x:x + c.w] = c.px
    tex.save(os.path.join(out_dir, name + ".png"))
    tmp = os.path.join(out_dir, name + ".plist.tmp")
    with open(tmp, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(plist_xml(name, frames, places, size))
    os.replace(tmp, os.path.join(out_dir, name + ".plist"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    a = ap.parse_args()
    ak.load_recipes(a.src)
    os.makedirs(a.out, exist_ok=True)
    for name in sorted(ak.ATLASES):
        build(name, ak.ATLASES[name], a.out)


if __name__ == "__main__":
    main()
