#!/usr/bin/env python3
"""Checks the include structure of the game's sources (Classes/block) and fails with a
readable list of what is wrong:

  - no include cycle: a class is its header and its source, and no chain of includes
    between classes leads back to where it started (A.cpp includes B.h and B.cpp
    includes A.h is a cycle of two);
  - the frame's base pieces (pop-up base, tags, stored state, common tools, schedule,
    scene base, payer) include nothing of the screens above them: nothing from puzzle/,
    navigation/ or goals/, no screen of sdk/ and not the start-up files. They may use
    engine/, each other and the SDK facade;
  - the economy's rules (Classes/block/economy) include nothing of the game but each other.

Usage: check_includes.py [SOURCE_ROOT]   (default: the repository this script is in)
See docs/architecture.md for the rule.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# The frame's base pieces, by class name (header and source).
FRAME_BASE = {
    "BaseLayer", "LayoutLayer", "ParentScene", "PopupConventions", "LayerTags",
    "StoredState", "CommonTool", "GlobalSchedule", "GoalEvents", "Payer",
}
# What of sdk/ a base piece may use: the facade and the bridge below it, no screen.
SDK_SERVICES = {"SDKUtil", "SDKInterface", "SdkBackend", "JniHelper", "JniSdkBackend", "Utf16Text"}
ABOVE_FRAME = ("Classes/block/puzzle/", "Classes/block/navigation/", "Classes/block/goals/")
START_UP = {"Classes/block/frame/AppDelegate", "Classes/block/frame/LoadingScene"}


def unit_of(path):
    """The class a file belongs to: its path without the extension."""
    return os.path.splitext(path)[0]


def scan(root):
    edges = {}  # unit -> {unit: (file, included path)}
    base = os.path.join(root, "Classes", "block")
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8") as f:
                text = f.read()
            unit = unit_of(rel)
            targets = edges.setdefault(unit, {})
            for inc in INCLUDE.findall(text):
                if inc.startswith("Classes/block/") and unit_of(inc) != unit:
                    targets.setdefault(unit_of(inc), (rel, inc))
    return edges


def cycles(edges):
    """Every strongly connected group of more than one class (Tarjan), as sorted lists."""
    index, low, stack, on_stack, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def base_faults(edges):
    faults = []
    for unit, targets in sorted(edges.items()):
        # The economy's rules are plain: they include nothing of the game outside them.
        if unit.startswith("Classes/block/economy/"):
            for target, (file, inc) in sorted(targets.items()):
                if not target.startswith("Classes/block/economy/"):
                    faults.append(f'{file} includes "{inc}": the economy\'s rules name nothing above them')
        if not unit.startswith("Classes/block/frame/") or os.path.basename(unit) not in FRAME_BASE:
            continue
        for target, (file, inc) in sorted(targets.items()):
            name = os.path.basename(target)
            wrong = (target.startswith(ABOVE_FRAME) or target in START_UP or
                     (target.startswith("Classes/block/sdk/") and name not in SDK_SERVICES))
            if wrong:
                faults.append(f'{file} includes "{inc}": a base piece of the frame names a screen above it')
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    edges = scan(root)
    if not edges:
        print(f"no sources under {root}/Classes/block", file=sys.stderr)
        return 2
    faults = base_faults(edges)
    for group in cycles(edges):
        chain = []
        for unit in group:
            for target, (file, inc) in sorted(edges[unit].items()):
                if target in group:
                    chain.append(f'{file} includes "{inc}"')
        faults.append("include cycle between " + ", ".join(os.path.basename(u) for u in group) +
                      ":\n    " + "\n    ".join(chain))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include fault{'s' if len(faults) != 1 else ''} (see docs/architecture.md)")
        return 1
    print(f"includes ok: {len(edges)} classes, no cycle, the frame's base pieces name no screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
