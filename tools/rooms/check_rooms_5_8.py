#!/usr/bin/env python3
"""Checks the item tables and anchor layouts of rooms 5-8 against each other.

Reads the room files assets/roomdata/Room<n>.json (the records, the shift and
the anchors the game uses) and reports every record or anchor that would break
the room at run time or look wrong on screen. Exit status 1 when any error is
found.

usage: tools/rooms/check_rooms_5_8.py [room ...]      (default: 5 6 7 8)
"""
import json
import math
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Key list of each room, in table order, with the action (and tool) of each.
KEYS = {
    5: "Cobweb*1 clean duster; Cobweb*2 clean duster; Cobweb*3 clean duster; Stain*1 clean sponge; "
       "Stain*2 clean sponge; Stain*3 clean sponge; Dirt*1 clean brush; Dirt*2 clean brush; Dirt*3 clean brush; "
       "Scissors_A moveAndChangeSprite; Pen_A moveAndChangeSprite; Pencil_A moveAndChangeSprite; "
       "PinkBook_A moveAndChangeSprite; GreenBook_A moveAndChangeSprite; BlueBook_A moveAndChangeSprite; "
       "BrownBook_A moveAndChangeSprite; LampSpring_A changeSprite; Vase_A changeSprite; Box move; Quill move; "
       "PinkCandle move; PalmTree move; BlueCandle move; CoffeeCup move; Paper dispose; BrokenPlate dispose; "
       "CrumpledPaper1*1 dispose; CrumpledPaper1*2 dispose; Apple dispose; Banana dispose; Painting3 rotate; "
       "Painting2 rotate; Chandelier rotate; Clock rotate; Curtain eraseSprite",
    6: "Cobweb*1 clean duster; Cobweb*2 clean duster; Cobweb*3 clean duster; Stain*1 clean sponge; "
       "Stain*2 clean sponge; Dirt*1 clean brush; Dirt*2 clean brush; Apple*1 dispose; Apple*2 dispose; "
       "Banana dispose; CrumpledPaper*1 dispose; CrumpledPaper*2 dispose; BrokenPlate dispose; Poster rotate; "
       "MushrumShade rotate; O rotate; Note rotate; Painting rotate; TeaPot move; LavaLamp move; "
       "FlowerPot1 move; FlowerPot2 move; Lego1 move; Lego2 move; Puppy move; Kitty move; TeddyBear move; "
       "TeaCup1 move; TeaCup2 move; LetterBricks move; Ball move; RubberDucky move; Airplane move; Car move; "
       "Elephant move; Octopuss move; ToyChestLid_A changeSprite; Book_A moveAndChangeSprite; "
       "Book2_A moveAndChangeSprite",
    7: "Cobweb*1 clean duster; Cobweb*2 clean duster; Cobweb*3 clean duster; Stain*1 clean sponge; "
       "Stain*2 clean sponge; Stain*3 clean sponge; Dirt*1 clean brush; Dirt*2 clean brush; Dirt*3 clean brush; "
       "Drawer eraseSprite; Picture1 rotate; Picture2 rotate; Picture3 rotate; BrokenPlate dispose; "
       "CrumpledPaper*1 dispose; CrumpledPaper*2 dispose; CrumpledPaper*3 dispose; AppleBad*1 dispose; "
       "AppleBad*2 dispose; BananaBad dispose; Shoes1 move; Shoe2 move; Shoe3 move; Shoe4 move; Shoe5 move; "
       "Stool_A changeSprite; Vase_A changeSprite; Knob_A moveAndChangeSprite; Vest_A moveAndChangeSprite; "
       "Sweater_A moveAndChangeSprite; Benka_A moveAndChangeSprite; Jacket_A moveAndChangeSprite; "
       "Shirt_A moveAndChangeSprite; Shorts move; Sock1 move; Sock2 move; Sock3 move; Sock4 move",
    8: "Cobweb*1 clean duster; Cobweb*2 clean duster; Cobweb*3 clean duster; Stain*1 clean sponge; "
       "Stain*2 clean sponge; Stain*3 clean sponge; Dirt*1 clean brush; Dirt*2 clean brush; Dirt*3 clean brush; "
       "Drawer eraseSprite; Door_A changeSprite; Perfume_A changeSprite; Poster_A changeSprite; "
       "GreenBook_A moveAndChangeSprite; PinkBook_A moveAndChangeSprite; Shoe_A moveAndChangeSprite; "
       "Brush_A moveAndChangeSprite; Flower_A moveAndChangeSprite; EyeShadow_A moveAndChangeSprite; "
       "Brush2_A moveAndChangeSprite; Chandelier rotate; Lamp rotate; Picture1 rotate; Picture2 rotate; "
       "CandlePink move; CandleWhite move; Powder move; Perfume2 move; HairBrushRound move; HairBrushFlat move; "
       "HairDryer move; HairCurlers move; HairStraightener move; Wig1 move; Wig2 move; Comb move; "
       "Bracelete move; Necklace move; Tiara move",
}
SIZES = {5: 35, 6: 39, 7: 38, 8: 39}

BOUNDS = (-700, 700, -400, 420)          # container units the whole item must stay in
ZONES = {"tool tray": (-300, 300, -10000, -330), "trash can": (-700, -480, -10000, -250)}
MIN_START_GAP = 130                      # between two start anchors
SOFT_START_END_GAP = 110                 # start anchor to another item's end anchor (warning)
ENDS_WITH_ANCHOR = {"move", "moveAndChangeSprite", "changeSprite"}

def read_room(path):
    """The room file, and its records as [(key, {field: value as written})] in file order."""
    room = json.load(open(path))
    table = []
    for rec in room.get("items", []):
        fields = {k: (tuple(float(x) for x in v) if k == "SCALE" else v) for k, v in rec.items() if k != "key"}
        table.append((rec.get("key", ""), fields))
    return room, table


def names(s):
    return [p for p in (s or "").split(";") if p] if isinstance(s, str) or s is None else list(s)


def check_room(n, table, layout):
    """Returns (errors, warnings) as lists of strings."""
    err, warn = [], []
    anchors = {k: tuple(v) for k, v in layout.get("anchors", {}).items()}
    if layout.get("room") != n:
        err.append(f"layout names room {layout.get('room')}")
    shift = layout.get("bgShiftY")
    if not isinstance(shift, (int, float)) or isinstance(shift, bool) or not math.isfinite(shift):
        err.append(f"bgShiftY {shift!r} is not a finite number")

    expected = [tuple(e.split()) for e in KEYS[n].split("; ")]
    if len(table) != SIZES[n]:
        err.append(f"{len(table)} records, the room has {SIZES[n]}")
    for i, exp in enumerate(expected):
        if i >= len(table):
            err.append(f"missing record {exp[0]}")
            continue
        key, f = table[i]
        if key != exp[0]:
            err.append(f"record {i + 1} is {key}, expected {exp[0]}")
            continue
        if f.get("ACTION", "rotate") != exp[1]:
            err.append(f"{key}: ACTION {f.get('ACTION', 'rotate')}, expected {exp[1]}")
        tool = exp[2] if len(exp) > 2 else "none"
        if f.get("TOOL", "none") != tool:
            err.append(f"{key}: TOOL {f.get('TOOL', 'none')}, expected {tool}")

    used = set()
    starts = {}   # anchor -> key
    ends = {}
    keys = {k.split("*")[0] for k, _ in table}
    for key, f in table:
        act = f.get("ACTION", "rotate")
        st = names(f.get("START_POS_ANCHORS"))
        if not st:
            err.append(f"{key}: no start anchor")
        for a in st:
            if not re.fullmatch(r"A([1-9]|[1-3]\d|4[0-8])", a):
                err.append(f"{key}: start anchor name {a} is not one of A1..A48")
            if a in starts:
                err.append(f"{key}: start anchor {a} is also used by {starts[a]}")
            starts[a] = key
        end = f.get("END_POS_ANCHOR", "")
        if (act in ENDS_WITH_ANCHOR) != bool(end):
            err.append(f"{key}: END_POS_ANCHOR {'missing' if not end else 'set'} for a {act} record")
        for e in [end] + names(f.get("END_POS_ANCHOR2")):
            if e and not re.fullmatch(r"E([1-9]|1\d|2[0-5])", e):
                err.append(f"{key}: end anchor name {e} is not one of E1..E25")
        if end:
            if end in ends:
                err.append(f"{key}: end anchor {end} is also used by {ends[end]}")
            ends[end] = key
        for a in st + [end] + names(f.get("END_POS_ANCHOR2")):
            if a:
                used.add(a)
                if a not in anchors:
                    err.append(f"{key}: anchor {a} is not in the room file")
        holder = f.get("ITEM_HOLDER", "")
        if holder and holder not in keys:
            err.append(f"{key}: holder {holder} is no record of the room")
        if names(f.get("PREFAB2")) and len(names(f.get("PREFAB2"))) != len(names(f.get("END_POS_ANCHOR2"))):
            err.append(f"{key}: PREFAB2 and END_POS_ANCHOR2 differ in length")

    for a in anchors:
        if a not in used:
            err.append(f"anchor {a} in the room file is named by no record")

    def box(key, a, end):
        f = dict(table)[key]
        sx, sy = f.get("SCALE", (45.0, 45.0))
        k = f.get("END_SCALE_FACTOR", 1.0) if end else 1.0
        rot = f.get("END_ROT", -999.0) if end else -999.0
        rot = f.get("START_ROT", 0.0) if rot == -999.0 else rot
        # the sprite's longer side is 3 * SCALE; a turned sprite is measured by
        # its longer side both ways, an unturned one by each axis
        if abs(rot) % 180 < 1:
            hx, hy = 1.5 * sx * k, 1.5 * sy * k
        elif abs(abs(rot) % 180 - 90) < 1:
            hx, hy = 1.5 * sy * k, 1.5 * sx * k
        else:
            hx = hy = 1.5 * max(sx, sy) * k
        x, y = anchors[a]
        return x - hx, x + hx, y - hy, y + hy

    placed = [(key, a, False) for a, key in starts.items() if a in anchors]
    placed += [(key, e, True) for e, key in ends.items() if e in anchors]
    for key, a, end in placed:
        x0, x1, y0, y1 = box(key, a, end)
        if x0 < BOUNDS[0] or x1 > BOUNDS[1] or y0 < BOUNDS[2] or y1 > BOUNDS[3]:
            err.append(f"{key} at {a} {anchors[a]} reaches outside the playable area")
        for zone, (zx0, zx1, zy0, zy1) in ZONES.items():
            if x0 < zx1 and x1 > zx0 and y0 < zy1 and y1 > zy0:
                err.append(f"{key} at {a} {anchors[a]} lies under the {zone}")

    sl = [a for a in starts if a in anchors]
    for i, a in enumerate(sl):
        for b in sl[i + 1:]:
            d = math.dist(anchors[a], anchors[b])
            if d < MIN_START_GAP:
                err.append(f"start anchors {a} ({starts[a]}) and {b} ({starts[b]}) are {d:.0f} apart")
        for e, key in ends.items():
            if e in anchors and key != starts[a]:
                d = math.dist(anchors[a], anchors[e])
                if d < SOFT_START_END_GAP:
                    warn.append(f"start {a} ({starts[a]}) is {d:.0f} from end {e} ({key})")
    return err, warn


def main(argv):
    rooms = [int(a) for a in argv] or [5, 6, 7, 8]
    bad = False
    for n in rooms:
        path = os.path.join(ROOT, "assets", "roomdata", f"Room{n}.json")
        if not os.path.exists(path):
            print(f"Room {n}: missing {path}")
            bad = True
            continue
        layout, table = read_room(path)
        err, warn = check_room(n, table, layout)
        for w in warn:
            print(f"Room {n}: note: {w}")
        for e in err:
            print(f"Room {n}: ERROR: {e}")
        print(f"Room {n}: {'FAILED' if err else 'ok'} ({len(err)} errors, {len(warn)} notes)")
        bad |= bool(err)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
