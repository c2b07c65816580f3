#!/usr/bin/env python3
"""Splits the browser build's staged assets into what the first download
carries and packages fetched afterwards.

  pack.py STAGE CORE_DIR SITE_DIR

CORE_DIR receives what the splash needs (the emscripten link packs it into
tidy-rooms.data) plus packages.json, the list of the other packages in the
order they are fetched; SITE_DIR/packages/ receives those packages, each one
file named by its contents' hash: its assets end to end, found by the
offsets in packages.json. A package is complete or absent: the page writes
its files into the game's file system only once all of its bytes are there.

Which file goes where:
  - music (sounds/*Music.*): a package per piece, after the first room;
  - what the intro and the splash show (their scenes, and what these name
    directly, through resources.json's aliases or through a template they
    name), the texts' translations and the top-level settings files: the
    first download. Sounds never: a sound waits for its file;
  - what the home screen names, then what the map names, then what the
    room screen names: the packages "home", "map" and "room", fetched first
    (the first two while the splash fills its bar); the game opens a screen
    once its scene file's package is here;
  - a file under a folder or named "RoomN": room N's package;
  - everything else: the home screen's package."""
import hashlib
import json
import os
import re
import shutil
import sys

FIRST_SCENES = ("scenes/Intro.json", "scenes/Splash.json")
# The screens' packages, fetched first in this order, with the scenes each
# one is for; a file two of them name rides in the earlier one. The home
# screen's and the map's are fetched at once, while the splash fills its bar
# ("start"); the room screen's (its buttons, pop-ups and tools) follows.
SCREEN_PACKAGES = (("home", ("scenes/Home.json",)), ("map", ("scenes/Map.json",)), ("room", ("scenes/Room.json",)))
START_PACKAGES = ("home", "map")
FIRST_TOO = re.compile(r"^(lang/[^/]+\.po|[^/]+\.json)$")
SOUND = re.compile(r"^sounds/")
MEDIA = (".png", ".webp", ".ogg", ".wav", ".ttf", ".json")
ROOM = re.compile(r"^Room([1-9][0-9]*)(\.[a-z]+)?$")
MUSIC = re.compile(r"^sounds/[^/]*Music\.[a-z]+$")


def strings(doc):
    if isinstance(doc, str):
        yield doc
    elif isinstance(doc, dict):
        for v in doc.values():
            yield from strings(v)
    elif isinstance(doc, list):
        for v in doc:
            yield from strings(v)


def aliased(path, aliases):
    if path in aliases:
        return aliases[path]
    for src, dst in aliases.items():
        if src.endswith("/") and path.startswith(src):
            return dst + path[len(src):]
    return path


def reached_from(stage, files, scenes):
    """Files the scenes reach, following templates they name."""
    try:
        with open(os.path.join(stage, "resources.json")) as f:
            aliases = json.load(f).get("aliases", {})
    except FileNotFoundError:
        aliases = {}
    reached, todo = set(), [s for s in scenes if s in files]
    while todo:
        doc_path = todo.pop()
        if doc_path in reached:
            continue
        reached.add(doc_path)
        with open(os.path.join(stage, doc_path)) as f:
            doc = json.load(f)
        for s in strings(doc):
            p = aliased(s, aliases)
            for name in [p] + [p + ext for ext in MEDIA]:
                if name in files and name not in reached:
                    if name.endswith(".json"):
                        todo.append(name)
                    else:
                        reached.add(name)
    return reached


def package_of(path, first, screens):
    """The package a file rides in ("": the first download)."""
    if MUSIC.match(path):
        return "music-" + os.path.splitext(os.path.basename(path))[0]
    if path in first:
        return ""
    for name, reached in screens:
        if path in reached:
            return name
    for part in path.split("/"):
        m = ROOM.match(part)
        if m:
            return "room%d" % int(m.group(1))
    return SCREEN_PACKAGES[0][0]


def order(name):
    """The screens' packages, room 1, the music (the menu's first), then the
    other rooms."""
    screens = [n for n, _ in SCREEN_PACKAGES]
    if name in screens:
        return (0, screens.index(name), name)
    if name.startswith("room"):
        n = int(name[4:])
        return (1 if n == 1 else 3, n, name)
    return (2, 0 if "Menu" in name else 1, name)


def main(stage, core_dir, site_dir):
    files = set()
    for d, _, names in os.walk(stage):
        for n in names:
            files.add(os.path.relpath(os.path.join(d, n), stage).replace(os.sep, "/"))
    first = {p for p in reached_from(stage, files, FIRST_SCENES) if not SOUND.match(p)}
    first |= {p for p in files if FIRST_TOO.match(p)}
    screens, taken = [], set(first)
    for name, scenes in SCREEN_PACKAGES:
        reached = reached_from(stage, files, scenes) - taken
        screens.append((name, reached))
        taken |= reached
    groups = {}
    for path in sorted(files):
        groups.setdefault(package_of(path, first, screens), []).append(path)

    if os.path.isdir(core_dir):
        shutil.rmtree(core_dir)
    for path in groups.pop("", []):
        dst = os.path.join(core_dir, path)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(os.path.join(stage, path), dst)

    out = os.path.join(site_dir, "packages")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    listing = []
    for name in sorted(groups, key=order):
        entries, offset, blob = [], 0, bytearray()
        for path in groups[name]:
            with open(os.path.join(stage, path), "rb") as f:
                data = f.read()
            blob += data
            entries.append({"path": path, "offset": offset, "size": len(data)})
            offset += len(data)
        # By contents: a page of another version never receives this one's.
        url = "packages/%s.%s.bin" % (name, hashlib.sha256(blob).hexdigest()[:16])
        with open(os.path.join(site_dir, url), "wb") as f:
            f.write(blob)
        entry = {"name": name, "url": url, "bytes": offset, "files": entries}
        if name in START_PACKAGES:
            entry["start"] = True  # fetched at once, and kept by the service worker's install
        listing.append(entry)
    with open(os.path.join(core_dir, "packages.json"), "w") as f:
        json.dump({"packages": listing}, f, separators=(",", ":"))  # in the first download: no spaces
    for p in listing:
        print("package %-20s %8d bytes, %3d files" % (p["name"], p["bytes"], len(p["files"])))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
