#!/usr/bin/env python3
"""Checks the layout documents under assets/layouts and copies them into the build's
resource folder: assets/layouts/<name>.json becomes <Resources>/CSBs/<name>.csb, byte for
byte (the sources stay readable, and the same sources give the same files).

A document is refused, and the build fails with one line per fault naming the file and the
node, when it is not JSON, is not version 1, has a node of unknown type or an unknown key
(a typo would otherwise be ignored by the game with a warning), or its timeline has a track
whose node is not in the document, keys out of order or past the duration. Every picture,
font and nested layout it names must be in the resource folder being built or be made by a
recipe under assets (pictures, atlas frames, bitmap fonts, TTF copies), found the way the
game finds files: through the search paths "CSBs", "fonts", "sounds", "Animations", then
the root.

Usage: gen_layouts.py --src <repo>/assets --out <build>/Resources [--check-only]
"""

import argparse
import json
import os
import sys


sys.dont_write_bytecode = True
from assetout import write_if_changed  # noqa: E402 (after the bytecode switch)

SEARCH_PATHS = ["CSBs", "fonts", "sounds", "Animations"]
VERSION = 1
TOP_KEYS = {"format", "version", "comment", "designSize", "root", "timeline"}

# The node kinds of the layout reader and the keys each takes (engine/layout/LayoutReader.cpp).
COMMON_KEYS = {"type", "name", "tag", "position", "anchor", "size", "scale", "rotation", "opacity", "color",
               "visible", "zOrder", "children", "comment", "cascadeOpacity", "cascadeColor", "ignoreAnchor"}
WIDGET_KEYS = {"touchEnabled", "enabled", "swallowTouches"}
PANEL_KEYS = {"backgroundColor", "backgroundOpacity", "backgroundImage", "clipping"}
KINDS = {
    "Node": (set(), False),
    "Sprite": ({"image", "flipX", "flipY"}, False),
    "ImageView": ({"image"}, True),
    "Button": ({"normal", "pressed", "disabled", "title", "zoomOnPress"}, True),
    "Panel": (PANEL_KEYS, True),
    "Text": ({"text", "font", "fontSize", "textColor", "hAlign", "vAlign", "areaSize"}, True),
    "TextBMFont": ({"text", "fntFile", "hAlign"}, True),
    "LoadingBar": ({"image", "percent", "direction"}, True),
    "ScrollView": (PANEL_KEYS | {"innerSize", "direction", "bounce"}, True),
    "ProgressTimer": ({"image", "barType", "midpoint", "barChangeRate", "percentage", "reverse"}, False),
    "File": ({"file"}, False),
}
PICTURE_KEYS = ("image", "normal", "pressed", "disabled", "backgroundImage")
TRACK_PROPERTIES = {"position", "scale", "rotation", "opacity", "color", "visible", "image"}
TIMELINE_KEYS = {"duration", "fps", "tracks", "animations", "events"}


class Sources:
    """What the resource folder will hold: files already in it, and what the recipes under
    assets make (so the check does not depend on the order the generators run in)."""

    def __init__(self, src, out):
        self.src = src
        self.out = out
        self.made = set()
        self.frames = {}  # atlas plist -> frame names
        self.layouts = set()
        self._load()

    def _load(self):
        here = os.path.dirname(os.path.abspath(__file__))
        if os.path.isdir(os.path.join(self.src, "pictures")):
            sys.path.insert(0, here)
            import artkit as ak  # the picture recipes register their output paths
            if not ak.REGISTRY:
                ak.load_recipes(self.src)
            self.made.update(e["path"] for e in ak.REGISTRY)
            for atlas, frames in ak.ATLASES.items():
                self.made.update({atlas + ".plist", atlas + ".png"})
                self.frames[atlas + ".plist"] = {f["name"] for f in frames}
        fonts = os.path.join(self.src, "fonts")
        if os.path.isdir(fonts):
            for name in sorted(os.listdir(fonts)):
                full = os.path.join(fonts, name)
                if name.endswith(".json"):
                    with open(full, encoding="utf-8") as f:
                        path = json.load(f).get("path", "")
                    if path:
                        self.made.add(path)
                        self.made.add(path[:-len(".fnt")] + "_page0.png")
                elif name == "ttf.txt":
                    with open(full, encoding="utf-8") as f:
                        for line in f:
                            line = line.split("#", 1)[0].strip()
                            if "=" in line:
                                self.made.add("fonts/" + line.split("=", 1)[0].strip())
        for name in layout_sources(self.src):
            self.layouts.add("CSBs/" + name[:-len(".json")] + ".csb")

    def resolve(self, name):
        """The resource path `name` resolves to, or None."""
        if not name or os.path.isabs(name):
            return None
        for candidate in [sp + "/" + name for sp in SEARCH_PATHS] + [name]:
            if candidate in self.made or candidate in self.layouts or os.path.isfile(
                    os.path.join(self.out, candidate)):
                return candidate
        return None

    def has_frame(self, plist, frame):
        if plist in self.frames:
            return frame in self.frames[plist]
        full = os.path.join(self.out, plist)
        if not os.path.isfile(full):
            return False
        with open(full, encoding="utf-8", errors="replace") as f:
            return "<key>%s</key>" % frame in f.read()


def layout_sources(src):
    folder = os.path.join(src, "layouts")
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if n.endswith(".json"))


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def is_pair(v):
    return isinstance(v, list) and len(v) == 2 and all(is_num(x) for x in v)


class Checker:
    def __init__(self, label, sources):
        self.label = label
        self.sources = sources
        self.faults = []

    def fault(self, where, what):
        self.faults.append("%s: %s%s" % (self.label, (where + ": ") if where else "", what))

    # ---- references ----
    def picture(self, where, key, ref):
        if isinstance(ref, str):
            if self.sources.resolve(ref) is None:
                self.fault(where, '"%s": picture "%s" is neither in the resource folder nor made from assets'
                           % (key, ref))
            return
        if not isinstance(ref, dict) or not ref:
            self.fault(where, '"%s": a picture is a file name or {"file"} or {"frame", "plist"}' % key)
            return
        unknown = set(ref) - {"file", "frame", "plist"}
        if unknown or not all(isinstance(v, str) for v in ref.values()) or ("file" in ref) == ("frame" in ref):
            self.fault(where, '"%s": a picture is {"file": ...} or {"frame": ..., "plist": ...}' % key)
            return
        if "file" in ref:
            self.picture(where, key, ref["file"])
            return
        plist = ref.get("plist", "")
        if not plist:  # an atlas the game registers itself: one the recipes make must have it
            if not any(ref["frame"] in names for names in self.sources.frames.values()):
                self.fault(where, '"%s": frame "%s" is in no atlas made from assets; name its "plist"'
                           % (key, ref["frame"]))
            return
        resolved = self.sources.resolve(plist)
        if resolved is None:
            self.fault(where, '"%s": atlas "%s" of frame "%s" is neither in the resource folder nor made from assets'
                       % (key, plist, ref["frame"]))
        elif not self.sources.has_frame(resolved, ref["frame"]):
            self.fault(where, '"%s": atlas "%s" has no frame "%s"' % (key, plist, ref["frame"]))

    def file(self, where, key, name, what):
        if not isinstance(name, str) or self.sources.resolve(name) is None:
            self.fault(where, '"%s": %s "%s" is neither in the resource folder nor made from assets'
                       % (key, what, name))

    # ---- nodes ----
    def node(self, j, path):
        where = "node '%s'" % (path or "(root)")
        if not isinstance(j, dict):
            self.fault(where, "a node must be an object")
            return
        kind = j.get("type")
        if kind not in KINDS:
            self.fault(where, 'unknown type %s (one of %s)' % (json.dumps(kind), ", ".join(sorted(KINDS))))
            return
        own, widget = KINDS[kind]
        for k in j:
            if k in COMMON_KEYS or k in own:
                continue
            if k in WIDGET_KEYS:
                if not widget:
                    self.fault(where, '"%s" needs a widget, and a %s is not one' % (k, kind))
                continue
            self.fault(where, 'unknown key "%s" for a %s' % (k, kind))
        if "name" in j and not isinstance(j["name"], str):
            self.fault(where, '"name" must be a string')
        for k in ("position", "anchor", "size"):
            if k in j and not is_pair(j[k]):
                self.fault(where, '"%s" must be [x, y]' % k)
        if "scale" in j and not (is_num(j["scale"]) or is_pair(j["scale"])):
            self.fault(where, '"scale" must be a number or [x, y]')
        if "opacity" in j and not (isinstance(j["opacity"], int) and 0 <= j["opacity"] <= 255):
            self.fault(where, '"opacity" must be an integer 0..255')
        for k in PICTURE_KEYS:
            if k in j and k in own:
                self.picture(where, k, j[k])
        if kind == "TextBMFont" and "fntFile" in j:
            self.file(where, "fntFile", j["fntFile"], "bitmap font")
        if kind == "Text" and "font" in j and str(j["font"]).endswith(".ttf"):
            self.file(where, "font", j["font"], "font")
        if kind == "Button" and isinstance(j.get("title"), dict) and str(j["title"].get("font", "")).endswith(".ttf"):
            self.file(where, "title.font", j["title"]["font"], "font")
        if kind == "File":
            self.file(where, "file", j.get("file"), "layout")
        children = j.get("children", [])
        if not isinstance(children, list):
            self.fault(where, '"children" must be an array')
            return
        for i, c in enumerate(children):
            name = c.get("name") if isinstance(c, dict) and isinstance(c.get("name"), str) else "#%d" % i
            self.node(c, name if not path else path + "/" + name)

    # ---- timeline ----
    def timeline(self, t, root):
        if not isinstance(t, dict):
            self.fault("timeline", "must be an object")
            return
        for k in t:
            if k not in TIMELINE_KEYS:
                self.fault("timeline", 'unknown key "%s"' % k)
        duration = t.get("duration")
        if not (isinstance(duration, int) and not isinstance(duration, bool) and duration >= 0):
            self.fault("timeline", '"duration" must be a whole number of frames >= 0')
            return
        if "fps" in t and t["fps"] != 60:
            self.fault("timeline", '"fps" must be 60')
        for i, a in enumerate(t.get("animations", [])):
            ok = (isinstance(a, dict) and isinstance(a.get("name"), str) and a["name"]
                  and isinstance(a.get("start"), int) and isinstance(a.get("end"), int)
                  and 0 <= a["start"] <= a["end"] <= duration and set(a) <= {"name", "start", "end"})
            if not ok:
                self.fault("timeline", "animation %d needs a name and frames 0 <= start <= end <= %d"
                           % (i, duration))
        for i, e in enumerate(t.get("events", [])):
            if not (isinstance(e, dict) and isinstance(e.get("name"), str) and isinstance(e.get("frame"), int)
                    and 0 <= e["frame"] <= duration):
                self.fault("timeline", "event %d needs a name and a frame 0..%d" % (i, duration))
        for i, tr in enumerate(t.get("tracks", [])):
            self.track(i, tr, root, duration)

    def track(self, i, tr, root, duration):
        where = "timeline track %d" % i
        if not isinstance(tr, dict) or set(tr) != {"node", "property", "keys"}:
            self.fault(where, 'a track is {"node", "property", "keys"}')
            return
        where = "timeline track %d (%s of '%s')" % (i, tr["property"], tr["node"])
        if tr["property"] not in TRACK_PROPERTIES:
            self.fault(where, "unknown property (%s)" % ", ".join(sorted(TRACK_PROPERTIES)))
        if not isinstance(tr["node"], str) or find_node(root, tr["node"]) is None:
            self.fault(where, "no such node in the document")
        keys = tr["keys"]
        if not isinstance(keys, list) or not keys:
            self.fault(where, '"keys" must be a non-empty array')
            return
        last = -1
        for n, k in enumerate(keys):
            if not isinstance(k, dict) or not {"frame", "value"} <= set(k) <= {"frame", "value", "tween"}:
                self.fault(where, 'key %d must be {"frame", "value"} (and "tween")' % n)
                continue
            f = k["frame"]
            if not isinstance(f, int) or f <= last or f > duration:
                self.fault(where, "key %d: frame %s must be after %d and within the duration %d"
                           % (n, f, last, duration))
            else:
                last = f
            self.key_value(where + ", key %d" % n, tr["property"], k["value"])

    def key_value(self, where, prop, v):
        ok = {
            "position": lambda: is_pair(v),
            "scale": lambda: is_num(v) or is_pair(v),
            "rotation": lambda: is_num(v),
            "opacity": lambda: is_num(v) and 0 <= v <= 255,
            "color": lambda: isinstance(v, list) and len(v) == 3 and all(isinstance(c, int) and 0 <= c <= 255
                                                                        for c in v),
            "visible": lambda: isinstance(v, bool),
            "image": lambda: True,
        }.get(prop, lambda: True)()
        if not ok:
            self.fault(where, "bad %s value %s" % (prop, json.dumps(v)))
        if prop == "image":
            self.picture(where, "value", v)


def find_node(root, path):
    """The node a track names: "" for the root, "A/B" a path of child names, or a single
    name (a direct child first, then anywhere below), as the timeline finds it."""
    def children(n):
        return [c for c in n.get("children", []) if isinstance(c, dict)] if isinstance(n, dict) else []

    def below(n, name):
        for c in children(n):
            if c.get("name") == name:
                return c
        for c in children(n):
            hit = below(c, name)
            if hit is not None:
                return hit
        return None
    if path in ("", "."):
        return root
    if "/" not in path:
        return below(root, path)
    n = root
    for part in path.split("/"):
        if part in ("", "."):
            continue
        n = next((c for c in children(n) if c.get("name") == part), None)
        if n is None:
            return None
    return n


def check_document(label, text, sources):
    """The list of faults of one document (empty when it is fine)."""
    c = Checker(label, sources)
    try:
        doc = json.loads(text)
    except json.JSONDecodeError as e:
        c.fault("", "not valid JSON (line %d, column %d: %s)" % (e.lineno, e.colno, e.msg))
        return c.faults
    if not isinstance(doc, dict):
        c.fault("", "the document must be a JSON object")
        return c.faults
    for k in doc:
        if k not in TOP_KEYS:
            c.fault("", 'unknown top-level key "%s"' % k)
    if doc.get("version") != VERSION:
        c.fault("", '"version" must be %d' % VERSION)
    if "designSize" in doc and not (is_pair(doc["designSize"]) and min(doc["designSize"]) > 0):
        c.fault("", '"designSize" must be [width, height] above 0')
    root = doc.get("root")
    if not isinstance(root, dict) or "type" not in root:
        c.fault("", 'no "root" node with a "type"')
        return c.faults
    c.node(root, "")
    if "timeline" in doc:
        c.timeline(doc["timeline"], root)
    return c.faults




def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", required=True, help="the build's resource folder")
    ap.add_argument("--check-only", action="store_true", help="check the documents, write nothing")
    a = ap.parse_args()
    names = layout_sources(a.src)
    if not names:
        return 0
    sources = Sources(a.src, a.out)
    faults, docs = [], []
    for name in names:
        with open(os.path.join(a.src, "layouts", name), "rb") as f:
            data = f.read()
        label = os.path.join(a.src, "layouts", name)
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError as e:
            faults.append("%s: not UTF-8 text (byte %d)" % (label, e.start))
            continue
        faults += check_document(label, text, sources)
        docs.append(("CSBs/" + name[:-len(".json")] + ".csb", data))
    if faults:
        for line in faults:
            print("gen_layouts: " + line, file=sys.stderr)
        return 1
    if not a.check_only:
        for rel, data in docs:
            write_if_changed(os.path.join(a.out, rel), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
