#!/usr/bin/env python3
"""Checks the skeletal animation descriptions under assets/animations and writes them into
the build's resource folder: assets/animations/<name>.json becomes
<Resources>/Animations/<name>.ExportJson (found by the game through the search path
"Animations"). The source may carry a top-level "comment", which is left out of the
written file (the reader refuses keys it does not know).

A description is refused, and the build fails with one line naming the file, when it is
not JSON or not version 1, or when a part or a key names an atlas frame that no recipe
under assets/pictures makes for the atlases the description lists.

Usage: gen_animations.py --src <repo>/assets --out <build>/Resources
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from assetout import write_if_changed  # noqa: E402


def frames_named(doc):
    """Every {"frame": ...} picture the description names (parts and image tracks)."""
    out = []
    for p in doc.get("parts", []):
        img = p.get("image")
        if isinstance(img, dict) and "frame" in img:
            out.append(img["frame"])
    for a in doc.get("animations", []):
        for t in a.get("tracks", []):
            if t.get("property") == "image":
                for k in t.get("keys", []):
                    v = k.get("value")
                    if isinstance(v, dict) and "frame" in v:
                        out.append(v["frame"])
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    a = ap.parse_args()
    folder = os.path.join(a.src, "animations")
    if not os.path.isdir(folder):
        return 0
    import artkit as ak
    if not ak.ATLASES:
        ak.load_recipes(a.src)
    errors = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8") as fh:
                doc = json.load(fh)
        except (OSError, ValueError) as e:
            errors.append("%s: %s" % (path, e))
            continue
        if not isinstance(doc, dict) or doc.get("version") != 1:
            errors.append("%s: not a version 1 description" % path)
            continue
        known = set()
        for atlas in doc.get("atlases", []):
            base = str(atlas.get("plist", ""))[:-len(".plist")]
            if base not in ak.ATLASES:
                errors.append("%s: no recipe makes the atlas %s" % (path, atlas.get("plist")))
            known.update(f["name"] for f in ak.ATLASES.get(base, []))
        for frame in frames_named(doc):
            if frame not in known:
                errors.append("%s: frame %s is in none of its atlases" % (path, frame))
        doc.pop("comment", None)
        text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
        write_if_changed(os.path.join(a.out, "Animations", name[:-len(".json")] + ".ExportJson"), text.encode("utf-8"))
    if errors:
        raise SystemExit("\n".join(errors))
    return 0


if __name__ == "__main__":
    sys.exit(main())
