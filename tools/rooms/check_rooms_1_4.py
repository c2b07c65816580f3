#!/usr/bin/env python3
"""Checks the item tables of rooms 1-4 against their anchor layouts.

For each room it reads the room file assets/roomdata/Room<n>.json (the records,
the shift and the anchors the game uses), and reports:
  errors   - wrong key order, action or tool; a missing or extra field; an
             anchor that does not exist or is named twice; start anchors closer
             than 130 units; items outside the room area or over the tool tray
             or the trash can; a holder whose contents are not on it;
  warnings - a start anchor within 110 units of another item's end anchor.
Exit status 1 when any room has errors.
Usage: tools/rooms/check_rooms_1_4.py [room ...]
"""
import json
import math
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

C, MV, MC, DI, CS, ER, RO = ("clean", "move", "moveAndChangeSprite", "dispose",
                             "changeSprite", "eraseSprite", "rotate")
COBWEBS = [("Cobweb*1", C, "duster"), ("Cobweb*2", C, "duster")]
# Every room's keys in table order, with their action (and tool for dirt).
KEYS = {
    1: COBWEBS + [("Stain*1", C, "sponge"), ("Stain*2", C, "sponge"), ("Dirt*1", C, "brush"),
                  ("Dirt*2", C, "brush"), ("Pillow_A", MC), ("Knob_A", MC), ("Blanket_A", CS),
                  ("LampShade_A", CS), ("Drawer", ER), ("Candle", MV), ("Sweater", MV),
                  ("Benkica", MV), ("Sock2", MV), ("Sock1", MV), ("Shorts", MV), ("Picture1", RO),
                  ("Picture2", RO), ("Picture3", RO), ("Rocket", MV), ("PalmTree", MV),
                  ("BabyMonitor", MV), ("PictureFrame", MV)],
    2: COBWEBS + [("Stain*1", C, "sponge"), ("Stain*2", C, "sponge"), ("Dirt*1", C, "brush"),
                  ("Dirt*2", C, "brush"), ("Door", ER), ("HairCurlers", MV), ("HairBrushRound", MV),
                  ("HairGel", MV), ("HairDryer", MV), ("HairBrushFlat", MV),
                  ("DoorWashingMachine_A", CS), ("Shorts", MV), ("Sweater", MV), ("Benkica", MV),
                  ("Sock1", MV), ("Sock2", MV), ("Apple1", MV), ("Apple2", MV),
                  ("ShampooPurple", MV), ("Sponge", MV), ("SoapBotle", MV), ("Towel_A", MC),
                  ("HeartBottle_A", MC), ("ToothBrush_A", MC), ("ToothPaste_A", MC)],
    3: COBWEBS + [("Dirt*1", C, "brush"), ("Dirt*2", C, "brush"), ("Stain*1", C, "sponge"),
                  ("Stain*2", C, "sponge"), ("Stain*3", C, "sponge"), ("AppleBad*1", DI),
                  ("AppleBad*2", DI), ("CrumpledPaper*1", DI), ("CrumpledPaper*2", DI),
                  ("BrokenPlate", DI), ("BananaBad", DI), ("Cup", MV), ("Cactus*1", MV),
                  ("Cactus*2", MV), ("Vinegar", MV), ("Bread", MV), ("Door_A", CS),
                  ("BreadBoxLid_A", CS), ("Cup2_A", MC), ("Plate_A", MC), ("Salt_A", MC),
                  ("Heart_A", MC), ("CuttingBoard_A", MC), ("Fork_A", MC), ("Spoon_A", MC),
                  ("Knife_A", MC), ("Glowe_A", MC), ("TeaTowel_A", MC)],
    4: COBWEBS + [("Stain*1", C, "sponge"), ("Stain*2", C, "sponge"), ("Dirt*1", C, "brush"),
                  ("Dirt*2", C, "brush"), ("Picture1", RO), ("Picture2", RO), ("Lamp1", RO),
                  ("Lamp3", RO), ("Chandelier", RO), ("Crown", RO), ("VaseAndFlowers", RO),
                  ("Blanket_A", MC), ("BookBlue_A", MC), ("BookPink_A", MC), ("Doily_A", MC),
                  ("Flowers_A", MC), ("WheelScrew_A", MC), ("Cushion_A", MC), ("Curtain_A", CS),
                  ("Cactus*1", MV), ("Cactus*2", MV), ("CandleBlue", MV), ("CandleWhite", MV),
                  ("TeddyBear", MV), ("CoffeeCup*1", MV), ("CoffeeCup*2", MV), ("Kitty", MV),
                  ("AppleBad*1", DI), ("AppleBad*2", DI), ("Paper", DI), ("CrumpledPaper1*1", DI),
                  ("CrumpledPaper1*2", DI), ("BananaBad", DI)],
}
ROOM_SIZE = {1: 24, 2: 27, 3: 30, 4: 35}

MIN_START_GAP = 130      # canvas units between two start anchors
SOFT_END_GAP = 110       # preferred gap from a start anchor to other items' end anchors
AREA = (-700, 700, -400, 420)                 # x0, x1, y0, y1 items must lie in
ZONES = {"tool tray": (-300, 300, -1e9, -330), "trash can": (-700, -480, -1e9, -250)}
DEFAULTS = {"ACTION": "rotate", "SCALE": (45.0, 45.0), "END_SCALE_FACTOR": 1.0,
            "END_POS_ANCHOR": "", "START_POS_ANCHORS": "", "START_ROT": 0.0, "END_ROT": -999.0,
            "TOOL": "none", "ITEM_HOLDER": "", "DESTROY_WITH_I_H": False, "ITEMS_LIST": "",
            "END_POS_ANCHOR2": "", "PREFAB2": ""}
FIELD_ORDER = list(DEFAULTS)


def read_room(path):
    """The room file, and its records as (key, fields with defaults filled in,
    field names in written order), in table order."""
    room = json.load(open(path, encoding="utf-8"))
    out = []
    for rec in room.get("items", []):
        fields, order = dict(DEFAULTS), [k for k in rec if k != "key"]
        for name in order:
            val = rec[name]
            fields[name] = (float(val[0]), float(val[-1])) if name == "SCALE" else val
        out.append((rec.get("key", ""), fields, order))
    return room, out


def split(s):
    return [p for p in s.split(";") if p] if isinstance(s, str) else list(s)


def half_extent(scale, factor=1.0):
    # An item's longer side is 3*SCALE canvas units; its sprite is centred on
    # the anchor, so it reaches 1.5*SCALE from it.
    return 1.5 * max(scale) * factor


def check_room(n):
    errors, warnings = [], []
    path = os.path.join(ROOT, "assets", "roomdata", f"Room{n}.json")
    if not os.path.exists(path):
        return [f"missing {os.path.relpath(path, ROOT)}"], []
    layout, recs = read_room(path)
    bg = os.path.join(ROOT, "assets", "sprites", "bg", f"Room{n}.png")
    if not os.path.exists(bg):
        errors.append("no background picture assets/sprites/bg/Room%d.png" % n)
    else:
        with open(bg, "rb") as fh:
            head = fh.read(24)
        size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
        want = tuple(layout.get("size", ()))
        if size != want:
            errors.append(f"background picture is {size}, the room file says {want}")
    anchors = {k: tuple(v) for k, v in layout.get("anchors", {}).items()}
    if layout.get("room") != n:
        errors.append(f"the room file says room {layout.get('room')}")
    shift = layout.get("bgShiftY")
    if not isinstance(shift, (int, float)) or isinstance(shift, bool) or not math.isfinite(shift):
        errors.append(f"bgShiftY is {shift!r}, not a finite number")

    # Keys, actions, tools and which fields each action may carry.
    if len(recs) != ROOM_SIZE[n]:
        errors.append(f"{len(recs)} records, the room has {ROOM_SIZE[n]} tasks")
    for i, want in enumerate(KEYS[n]):
        if i >= len(recs):
            errors.append(f"record {i + 1} missing: {want[0]}")
            continue
        key, f, order = recs[i]
        if key != want[0]:
            errors.append(f"record {i + 1} is {key}, expected {want[0]}")
        if f["ACTION"] != want[1]:
            errors.append(f"{key}: ACTION {f['ACTION']}, expected {want[1]}")
        tool = want[2] if len(want) > 2 else "none"
        if f["TOOL"] != tool:
            errors.append(f"{key}: TOOL {f['TOOL']}, expected {tool}")
        if any(FIELD_ORDER.index(a) >= FIELD_ORDER.index(b) for a, b in zip(order, order[1:]) if a in FIELD_ORDER and b in FIELD_ORDER):
            errors.append(f"{key}: fields not in declaration order: {', '.join(order)}")
        unknown = [o for o in order if o not in FIELD_ORDER]
        if unknown:
            errors.append(f"{key}: unknown fields {unknown}")
        needs_end = f["ACTION"] in (MV, MC, CS)
        if needs_end != bool(f["END_POS_ANCHOR"]):
            errors.append(f"{key}: END_POS_ANCHOR {'missing' if needs_end else 'not allowed'} for {f['ACTION']}")
        if f["ACTION"] == RO and f["END_ROT"] == -999:
            errors.append(f"{key}: a rotate item needs END_ROT")
        if not split(f["START_POS_ANCHORS"]):
            errors.append(f"{key}: no start anchor")

    # Anchor names: all exist, in range, each start anchor and main end anchor used once.
    used, starts, ends = set(), {}, {}
    for key, f, _ in recs:
        for a in split(f["START_POS_ANCHORS"]):
            if a in starts:
                errors.append(f"{a} is a start anchor of both {starts[a]} and {key}")
            starts[a] = key
        if f["END_POS_ANCHOR"]:
            e = f["END_POS_ANCHOR"]
            if e in ends:
                errors.append(f"{e} is the end anchor of both {ends[e]} and {key}")
            ends[e] = key
        names = split(f["START_POS_ANCHORS"]) + split(f["END_POS_ANCHOR"]) + split(f["END_POS_ANCHOR2"])
        for a in names:
            used.add(a)
            m = re.fullmatch(r"([AE])(\d+)", a)
            if not m or not (1 <= int(m.group(2)) <= (48 if m.group(1) == "A" else 25)):
                errors.append(f"{key}: anchor name {a} out of range")
            elif m.group(1) != ("A" if a in split(f["START_POS_ANCHORS"]) else "E"):
                errors.append(f"{key}: {a} used as the wrong kind of anchor")
            if a not in anchors:
                errors.append(f"{key}: anchor {a} is not in the room file")
    for a in sorted(set(anchors) - used):
        errors.append(f"the room file has anchor {a}, which no record names")
    notes = layout.get("notes", {})
    for a in sorted(used - set(notes)):
        warnings.append(f"{a} has no note")

    by_name = {k.split("*")[0]: f for k, f, _ in recs}
    pos = lambda a: anchors.get(a, (0, 0))

    # Geometry: start spacing, room area, interface zones.
    start_list = sorted(starts)
    for i, a in enumerate(start_list):
        for b in start_list[i + 1:]:
            d = math.dist(pos(a), pos(b))
            if d < MIN_START_GAP:
                errors.append(f"start anchors {a} ({starts[a]}) and {b} ({starts[b]}) are {d:.0f} apart")

    def in_bounds(what, p, h):
        x, y = p
        x0, x1, y0, y1 = AREA
        if x - h < x0 or x + h > x1 or y - h < y0 or y + h > y1:
            errors.append(f"{what} at {p} reaches outside the room area (half size {h:.0f})")
        for zone, (zx0, zx1, zy0, zy1) in ZONES.items():
            if x + h > zx0 and x - h < zx1 and y + h > zy0 and y - h < zy1:
                errors.append(f"{what} at {p} overlaps the {zone} (half size {h:.0f})")

    for key, f, _ in recs:
        for a in split(f["START_POS_ANCHORS"]):
            in_bounds(f"{key} at {a}", pos(a), half_extent(f["SCALE"]))
        for e in split(f["END_POS_ANCHOR"]) + split(f["END_POS_ANCHOR2"]):
            in_bounds(f"{key} at {e}", pos(e), half_extent(f["SCALE"], f["END_SCALE_FACTOR"]))

    # Start anchors keep clear of where other items end, except where one item
    # goes into or onto another on purpose (a holder and its contents).
    related = lambda k1, f1, k2, f2: (k1 == k2 or f1["ITEM_HOLDER"] == k2.split("*")[0]
                                      or f2["ITEM_HOLDER"] == k1.split("*")[0]
                                      or (f1["ITEM_HOLDER"] and f1["ITEM_HOLDER"] == f2["ITEM_HOLDER"]))
    for k1, f1, _ in recs:
        for a in split(f1["START_POS_ANCHORS"]):
            for k2, f2, _ in recs:
                if related(k1, f1, k2, f2):
                    continue
                for e in split(f2["END_POS_ANCHOR"]):
                    d = math.dist(pos(a), pos(e))
                    if d < SOFT_END_GAP:
                        warnings.append(f"{k1} at {a} is {d:.0f} from where {k2} ends ({e})")

    # Holders: contents listed, and their end anchors on the holder as it stands
    # when they go in (a changeSprite holder's open form is at its start anchor).
    for key, f, _ in recs:
        h = f["ITEM_HOLDER"]
        if not h:
            if f["DESTROY_WITH_I_H"]:
                errors.append(f"{key}: DESTROY_WITH_I_H without a holder")
            continue
        hf = by_name.get(h)
        if hf is None:
            errors.append(f"{key}: holder {h} is not an item of the room")
            continue
        placed = key.split("*")[0].replace("_A", "_B")
        if placed not in split(hf["ITEMS_LIST"]):
            errors.append(f"{key}: holder {h} does not list {placed}")
        hpos = [pos(a) for a in split(hf["START_POS_ANCHORS"])]
        if hf["ACTION"] == CS:
            hpos.append(pos(hf["END_POS_ANCHOR"]))
        reach = half_extent(hf["SCALE"]) + 10
        for e in split(f["END_POS_ANCHOR"]):
            d = min(math.dist(pos(e), p) for p in hpos)
            if d > reach:
                errors.append(f"{key}: ends at {e}, {d:.0f} from its holder {h} (holder reaches {reach:.0f})")
    for key, f, _ in recs:
        for dep in split(f["ITEMS_LIST"]):
            src = next((k for k, g, _ in recs if k.split("*")[0].replace("_A", "_B") == dep), None)
            if src is None:
                errors.append(f"{key}: lists {dep}, which is no item of the room")
            elif by_name[src.split("*")[0]]["ITEM_HOLDER"] != key.split("*")[0] and f["ACTION"] == CS:
                errors.append(f"{key}: lists {dep}, whose holder is not {key}")

    # Interchangeable pairs: each other's anchors, side by side.
    for key, f, _ in recs:
        alts, prefabs = split(f["END_POS_ANCHOR2"]), split(f["PREFAB2"])
        if len(alts) != len(prefabs) and f["ACTION"] == MC:
            errors.append(f"{key}: {len(alts)} alternative anchors but {len(prefabs)} templates")
        for e in alts:
            if e not in ends:
                errors.append(f"{key}: alternative anchor {e} is no item's end anchor")
            elif math.dist(pos(e), pos(f["END_POS_ANCHOR"])) > 300:
                warnings.append(f"{key}: alternative anchor {e} is far from {f['END_POS_ANCHOR']}")
    return errors, warnings


def main():
    rooms = [int(a) for a in sys.argv[1:]] or [1, 2, 3, 4]
    bad = False
    for n in rooms:
        if n not in KEYS:
            print(f"Room{n}: not checked by this tool")
            bad = True
            continue
        errors, warnings = check_room(n)
        print(f"Room{n}: {len(errors)} errors, {len(warnings)} warnings")
        for e in errors:
            print(f"  error: {e}")
        for w in warnings:
            print(f"  warning: {w}")
        bad = bad or bool(errors)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
