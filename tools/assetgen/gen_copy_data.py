#!/usr/bin/env python3
"""Copies the committed level files, assets/xml/**, unchanged into <Resources>/xml/**.
Files that already hold the same bytes are left alone.

Usage: gen_copy_data.py --src <repo>/assets --out <build>/Resources
"""

import argparse
import os
import shutil
import sys


def same(a, b):
    if not os.path.exists(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    a = ap.parse_args()
    src = os.path.join(a.src, "xml")
    if not os.path.isdir(src):
        return 0
    copied = 0
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            s = os.path.join(root, f)
            d = os.path.join(a.out, "xml", os.path.relpath(s, src))
            if same(s, d):
                continue
            os.makedirs(os.path.dirname(d), exist_ok=True)
            shutil.copyfile(s, d + ".tmp")
            os.replace(d + ".tmp", d)
            copied += 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
