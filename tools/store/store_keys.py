#!/usr/bin/env python3
"""The settings-store keys and the check that everything names only those.

The one list is src/state/StoreKeys.h: each `inline constexpr const char* kName = "Key";` line is
one key. This module reads it (read_keys), so a tool that needs the keys takes them from there
rather than writing them again.

Run as a program (the ctest "StoreKeys" does) it checks:
  - the game's code (src/, outside the engine) names no key by a literal: it goes through
    store_keys::k...;
  - the tests, benchmarks and tools that do name a key by a literal (a store call in C++, a
    `--set KEY=VALUE` in a script or a command line, a store line `i KEY ...` / `s KEY ...` in a
    browser test) name one the list has: a misspelt key would silently test nothing.
Exit status 1 on any problem, one line each.

Usage: tools/store/store_keys.py [--list]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join("src", "state", "StoreKeys.h")

KEY_LINE = re.compile(r'inline constexpr const char\* (k\w+) = "([^"]+)";')
STORE_CALL = re.compile(r'\b(?:GetInt|SetInt|GetString|SetString|HasKey|KeepLargest|DeleteKey)\(\s*"([^"]*)"')
SET_OPTION = re.compile(r'--set[ =]([A-Za-z_][A-Za-z0-9_]*)=')
# A line of the store's file as a browser test writes or matches it: 'i TUTORIAL 1', /^s Language fr/.
STORE_LINE = re.compile(r'''(?<![A-Za-z\\])[\^'"`](?:i ([A-Za-z_][A-Za-z0-9_]*) -?[0-9]|s ([A-Za-z_][A-Za-z0-9_]*) )''')
PLACEHOLDER = "KEY"  # as in the usage lines: --set KEY=VALUE

# Folders whose literal keys are not the game's: the engine and its tests use keys of their own,
# the fuzzers' seeds are damaged on purpose.
NOT_THE_GAMES = (os.path.join("src", "platform"), os.path.join("tests", "platform"), os.path.join("tools", "fuzz"),
                 "fuzz")


def read_keys(root=ROOT):
    """{constant name: key} from the header, in its order."""
    with open(os.path.join(root, HEADER), encoding="utf-8") as f:
        return dict(KEY_LINE.findall(f.read()))


def literal_keys(path, text):
    """(line number, key, how) for every key the file names by a literal."""
    found = []
    for n, line in enumerate(text.splitlines(), 1):
        if path.endswith((".cpp", ".h")):
            found += [(n, k, "store call") for k in STORE_CALL.findall(line)]
        found += [(n, k, "--set") for k in SET_OPTION.findall(line)]
        if path.endswith((".mjs", ".js")) and os.sep + "tests" + os.sep in path:
            found += [(n, i or s, "store line") for i, s in STORE_LINE.findall(line)]
    return [f for f in found if f[1] != PLACEHOLDER]


def problems(path, text, keys):
    known = set(keys.values())
    game_code = path.startswith("src" + os.sep) and path != HEADER
    out = []
    for n, key, how in literal_keys(path, text):
        if game_code and how == "store call":
            out.append(f'{path}:{n}: "{key}" named by a literal; name it through store_keys:: ({HEADER})')
        elif key not in known:
            out.append(f'{path}:{n}: "{key}" ({how}) is no settings-store key of {HEADER}')
    return out


def scanned_files(root):
    for top in ("src", "tests", "bench", "tools", "docs"):
        for folder, dirs, names in os.walk(os.path.join(root, top)):
            rel_folder = os.path.relpath(folder, root)
            if rel_folder.startswith(NOT_THE_GAMES) or "node_modules" in rel_folder:
                dirs[:] = []
                continue
            for name in names:
                if name.endswith((".cpp", ".h", ".script", ".sh", ".md", ".mjs", ".js", ".py")):
                    yield os.path.join(rel_folder, name)


def main(argv):
    keys = read_keys()
    if "--list" in argv:
        for name, key in keys.items():
            print(f"{key}\t{name}")
        return 0
    errors = []
    if not keys:
        errors.append(f"{HEADER}: no keys found")
    if len(set(keys.values())) != len(keys):
        errors.append(f"{HEADER}: a key is listed twice")
    count = 0
    for rel in scanned_files(ROOT):
        with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
            errors += problems(rel, f.read(), keys)
        count += 1
    for e in errors:
        print(e)
    print(f"{len(keys)} keys, {count} files: {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
