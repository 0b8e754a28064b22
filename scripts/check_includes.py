#!/usr/bin/env python3
"""Checks the include structure of the game's sources (Classes/block) and fails with a
readable list of what is wrong:

  - no include cycle: a class is its header and its source, and no chain of includes
    between classes leads back to where it started (A.cpp includes B.h and B.cpp
    includes A.h is a cycle of two);
  - no file includes a floor above its own. The floors are told by folder, so a new file
    joins its folder's floor without being listed:

      start-up   frame/AppDelegate, frame/LoadingScene (the only code naming the first screen)
      screens    puzzle/, navigation/, goals/, and the screens of sdk/
      base       frame/ and the services of sdk/ (the facade and the bridge below it)
      rules      puzzle/rules/ and economy/: plain data and functions, nothing else of the game

    A class of sdk/ is a screen when it is a pop-up: it includes, itself or through
    other classes of the game, the frame's pop-up or screen base (BaseLayer, LayoutLayer,
    ParentScene) or anything on the screens' floor. Every other class of sdk/ is a service;
  - the economy's rules (Classes/block/economy) include nothing of the game but each other;
  - engine/ includes nothing of the game or its hosts, and the game nothing of its hosts
    (desktop/, jni/).

Usage: check_includes.py [SOURCE_ROOT]   (default: the repository this script is in)
See docs/architecture.md for the rule.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

GAME = "Classes/block/"
# The two start-up files; everything else of frame/ is the base.
START_UP = {"Classes/block/frame/AppDelegate", "Classes/block/frame/LoadingScene"}
# What makes a class of sdk/ a screen: the frame's bases of pop-ups and host screens.
POPUP_BASES = {"Classes/block/frame/BaseLayer", "Classes/block/frame/LayoutLayer",
               "Classes/block/frame/ParentScene"}
FLOOR_NAMES = {1: "rules", 2: "base", 3: "screens", 4: "start-up"}
HOSTS = ("desktop/", "jni/")


def unit_of(path):
    """The class a file belongs to: its path without the extension."""
    return os.path.splitext(path)[0]


def scan(root):
    edges = {}  # unit -> {unit: (file, included path)}
    base = os.path.join(root, "Classes", "block")
    for folder, _, files in sorted(os.walk(base)):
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


def screens_of_sdk(edges):
    """The classes of sdk/ that are screens (see the module's text)."""
    screens = set()
    changed = True
    while changed:
        changed = False
        for unit, targets in edges.items():
            if not unit.startswith(GAME + "sdk/") or unit in screens:
                continue
            if any(t in POPUP_BASES or t in screens or floor_by_folder(t) == 3 for t in targets):
                screens.add(unit)
                changed = True
    return screens


def floor_by_folder(unit):
    """The floor of a class by its folder alone; sdk/ is told apart by screens_of_sdk."""
    if unit in START_UP:
        return 4
    if unit.startswith((GAME + "puzzle/rules/", GAME + "economy/")):
        return 1
    if unit.startswith((GAME + "puzzle/", GAME + "navigation/", GAME + "goals/")):
        return 3
    if unit.startswith((GAME + "frame/", GAME + "sdk/")):
        return 2
    return 3  # a folder added later counts as screens until it is placed


def floor_faults(edges):
    screens = screens_of_sdk(edges)

    def floor(unit):
        return 3 if unit in screens else floor_by_folder(unit)

    faults = []
    for unit, targets in sorted(edges.items()):
        # The economy's rules are plain: they include nothing of the game outside them.
        if unit.startswith(GAME + "economy/"):
            for target, (file, inc) in sorted(targets.items()):
                if not target.startswith(GAME + "economy/"):
                    faults.append(f'{file} includes "{inc}": the economy\'s rules name nothing above them')
        mine = floor(unit)
        for target, (file, inc) in sorted(targets.items()):
            theirs = floor(target)
            if theirs > mine:
                faults.append(f'{file} includes "{inc}": the {FLOOR_NAMES[mine]} floor names the '
                              f'{FLOOR_NAMES[theirs]} above it')
    return faults


def foreign_faults(root):
    """engine/ includes nothing of the game or the hosts; the game nothing of the hosts."""
    faults = []
    for top, banned in (("engine", (GAME,) + HOSTS), (os.path.join("Classes", "block"), HOSTS)):
        for folder, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8") as f:
                    for inc in INCLUDE.findall(f.read()):
                        if inc.startswith(banned):
                            faults.append(f'{rel} includes "{inc}": {top.split(os.sep)[0]}/ lies below it')
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    edges = scan(root)
    if not edges:
        print(f"no sources under {root}/Classes/block", file=sys.stderr)
        return 2
    faults = floor_faults(edges) + foreign_faults(root)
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
    print(f"includes ok: {len(edges)} classes, no cycle, no floor names one above it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
