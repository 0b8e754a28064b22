#!/usr/bin/env python3
"""Turns the translation sources under assets/languages into the game's localisation
tables languages/<lang>.plist (XML property lists, key -> string).

Sources: keys.txt (the key list, in table order) and one <lang>.txt per table with
"key = text" lines. A text may be quoted ("...") to keep spaces at its ends; inside a text
\\n is a new line, \\" a quote and \\\\ a backslash. Every table must define exactly the
keys of keys.txt, once each, and carry the same printf specifiers as English, in the same
order. Any fault stops the build with the file and line that caused it.

Usage: gen_texts.py --src <repo>/assets --out <build>/Resources [--check]
"""

import argparse
import os
import plistlib
import re
import sys


sys.dont_write_bytecode = True
from assetout import write_if_changed  # noqa: E402 (after the bytecode switch)

# Table file name -> source file name. The game picks "ge" for every device language that
# has no table of its own, so German is also what most of the world sees.
LANGUAGES = ("en", "ge", "fr", "it")
REFERENCE = "en"

SPECIFIER = re.compile(r"%(?:\d+\$)?[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcspn%]")


class SourceError(Exception):
    pass


def specifiers(text):
    """The printf conversions of a text, in order; a '%' that starts none is an error."""
    found = []
    i = 0
    while True:
        i = text.find("%", i)
        if i < 0:
            return found
        m = SPECIFIER.match(text, i)
        if not m:
            raise ValueError("stray '%%' at column %d" % (i + 1))
        found.append(m.group(0))
        i = m.end()


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text):
                raise SourceError("%s: a text ends with a lone backslash" % where)
            n = text[i + 1]
            if n == "n":
                out.append("\n")
            elif n in "\"\\":
                out.append(n)
            else:
                raise SourceError("%s: unknown escape \\%s" % (where, n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_keys(path):
    """keys.txt -> list of (key, font, size, room, where)."""
    keys = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            parts = line.split(None, 4)
            if len(parts) < 4:
                raise SourceError("%s:%d: expected 'key font size room where'" % (path, n))
            key, font, size, room = parts[:4]
            if key in seen:
                raise SourceError("%s:%d: key %s listed twice" % (path, n, key))
            if font not in ("regular", "bold") or not size.isdigit() or not re.fullmatch(r"\d+(x\d+)?(\+\d)?", room):
                raise SourceError("%s:%d: bad font, size or room for %s" % (path, n, key))
            seen.add(key)
            keys.append((key, font, int(size), room, parts[4] if len(parts) > 4 else ""))
    if not keys:
        raise SourceError("%s: no keys" % path)
    return keys


def read_table(path):
    """<lang>.txt -> dict key -> text (in file order)."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            where = "%s:%d" % (path, n)
            if " = " not in line:
                raise SourceError("%s: expected 'key = text'" % where)
            key, text = line.split(" = ", 1)
            key = key.strip()
            text = text.strip(" \t")
            if not re.fullmatch(r"[A-Za-z0-9_]+", key):
                raise SourceError("%s: bad key %r" % (where, key))
            if text.startswith('"'):
                body = text[1:-1]
                escaped_end = (len(body) - len(body.rstrip("\\"))) % 2 == 1
                if len(text) < 2 or not text.endswith('"') or escaped_end:
                    raise SourceError("%s: unterminated quote" % where)
                text = text[1:-1]
            if key in table:
                raise SourceError("%s: %s defined twice" % (where, key))
            value = unescape(text, where)
            if not value.strip():
                raise SourceError("%s: %s has no text" % (where, key))
            table[key] = value
    return table


def load(src):
    """Reads and cross-checks every source. Returns (keys, {lang: {key: text}})."""
    folder = os.path.join(src, "languages")
    keys = read_keys(os.path.join(folder, "keys.txt"))
    names = [k[0] for k in keys]
    tables = {}
    for lang in LANGUAGES:
        path = os.path.join(folder, lang + ".txt")
        if not os.path.isfile(path):
            raise SourceError("%s: missing (every table needs its source)" % path)
        t = read_table(path)
        missing = [k for k in names if k not in t]
        extra = [k for k in t if k not in names]
        if missing:
            raise SourceError("%s: keys without text: %s" % (path, ", ".join(missing)))
        if extra:
            raise SourceError("%s: keys not in keys.txt: %s" % (path, ", ".join(extra)))
        tables[lang] = t
    for key in names:
        try:
            ref = specifiers(tables[REFERENCE][key])
        except ValueError as e:
            raise SourceError("%s.txt: %s: %s" % (REFERENCE, key, e))
        for lang in LANGUAGES:
            try:
                got = specifiers(tables[lang][key])
            except ValueError as e:
                raise SourceError("%s.txt: %s: %s" % (lang, key, e))
            if got != ref:
                raise SourceError("%s.txt: %s: format specifiers %s differ from English %s"
                                  % (lang, key, got or "none", ref or "none"))
    return keys, tables


def plist_bytes(keys, table):
    """The table as an XML property list, keys in keys.txt order (plistlib keeps insertion
    order when sort_keys is off, so the bytes depend on the sources only)."""
    ordered = {k[0]: table[k[0]] for k in keys}
    return plistlib.dumps(ordered, fmt=plistlib.FMT_XML, sort_keys=False)




def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", required=True, help="the repository's assets folder")
    ap.add_argument("--out", help="the build's resource folder")
    ap.add_argument("--check", action="store_true", help="only check the sources")
    a = ap.parse_args()
    try:
        keys, tables = load(a.src)
    except (SourceError, OSError, UnicodeDecodeError) as e:
        raise SystemExit("gen_texts: %s" % e)
    if a.check:
        return
    if not a.out:
        raise SystemExit("gen_texts: --out is required unless --check")
    for lang in LANGUAGES:
        write_if_changed(os.path.join(a.out, "languages", lang + ".plist"), plist_bytes(keys, tables[lang]))


if __name__ == "__main__":
    main()
