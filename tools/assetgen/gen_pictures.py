#!/usr/bin/env python3
"""Renders every picture recipe under assets/pictures into the build's resource folder, at
the path and size each recipe declares. Pictures are independent, so they are drawn by a
pool of worker processes; the bytes do not depend on the order.

Usage: gen_pictures.py --src <repo>/assets --out <build>/Resources [--only SUBSTRING] [--list]
"""

import argparse
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artkit as ak  # noqa: E402

def _init(src):
    if not ak.REGISTRY:
        ak.load_recipes(src)


def _render(job):
    index, out = job
    entry = ak.REGISTRY[index]
    c = entry["fn"]()
    if (c.w, c.h) != entry["size"]:
        return "%s: drawn %dx%d, declared %dx%d" % (entry["path"], c.w, c.h, *entry["size"])
    c.save(os.path.join(out, entry["path"]))
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    ap.add_argument("--only", help="render only the pictures whose path contains this text")
    ap.add_argument("--list", action="store_true", help="print path, size and purpose of every picture")
    ap.add_argument("--markdown", action="store_true", help="with --list: as the rows of docs/art.md's table")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    a = ap.parse_args()
    ak.load_recipes(a.src)
    paths = [e["path"] for e in ak.REGISTRY]
    dupes = sorted({p for p in paths if paths.count(p) > 1})
    if dupes:
        raise SystemExit("pictures declared twice: " + ", ".join(dupes))
    if a.list:
        for e in sorted(ak.REGISTRY, key=lambda e: e["path"]):
            if a.markdown:
                print("| `%s` | %d × %d | %s | %s |" % (e["path"], e["size"][0], e["size"][1], e["what"], e["used_by"]))
            else:
                print("%s\t%dx%d\t%s\t%s" % (e["path"], e["size"][0], e["size"][1], e["what"], e["used_by"]))
        return
    jobs = [(i, a.out) for i, e in enumerate(ak.REGISTRY) if not a.only or a.only in e["path"]]
    if a.jobs > 1 and len(jobs) > 1:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(a.jobs, initializer=_init, initargs=(a.src,)) as pool:
            errors = [e for e in pool.map(_render, jobs, chunksize=1) if e]
    else:
        errors = [e for e in map(_render, jobs) if e]
    if errors:
        raise SystemExit("\n".join(errors))


if __name__ == "__main__":
    main()
