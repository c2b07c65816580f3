#!/usr/bin/env python3
"""Checks each room's item table against its anchor layout and picture, for
the look of the room: what the game's own check at load (src/content/RoomData.cpp)
cannot know.

Reads the room files assets/roomdata/Room<n>.json and reports, per room:
  errors   - records, actions and tools other than the room's key list; fields
             unknown or out of declaration order; anchors missing, misnamed
             (A1..A48 start, E1..E25 end), unused or shared; start anchors
             closer than MIN_START_GAP; an item reaching outside the room area
             or over the tool tray or the trash can, at any anchor it may
             stand on; alternatives that are no item's end anchor; a
             background of another size;
  warnings - a start anchor close to where another item ends; contents that
             end away from their holder's sprite (a cupboard's shelves reach
             past its door); an alternative anchor far from the item's own; an
             anchor without a note.
Exit status 1 when any room has errors.
Usage: tools/rooms/check_rooms.py [room ...]        (default: every room)
"""
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from roomfile import DEFAULTS, ROOT, read_room, room_path  # noqa: E402

# Every room's keys in table order, with their action (and tool for dirt).
KEYS = {
    1: "Cobweb*1 clean duster; Cobweb*2 clean duster; Stain*1 clean sponge; Stain*2 clean sponge; Dirt*1 clean brush; "
       "Dirt*2 clean brush; Pillow_A moveAndChangeSprite; Knob_A moveAndChangeSprite; Blanket_A changeSprite; "
       "LampShade_A changeSprite; Drawer eraseSprite; Candle move; Sweater move; Benkica move; Sock2 move; Sock1 move; "
       "Shorts move; Picture1 rotate; Picture2 rotate; Picture3 rotate; Rocket move; PalmTree move; BabyMonitor move; "
       "PictureFrame move",
    2: "Cobweb*1 clean duster; Cobweb*2 clean duster; Stain*1 clean sponge; Stain*2 clean sponge; Dirt*1 clean brush; "
       "Dirt*2 clean brush; Door eraseSprite; HairCurlers move; HairBrushRound move; HairGel move; HairDryer move; "
       "HairBrushFlat move; DoorWashingMachine_A changeSprite; Shorts move; Sweater move; Benkica move; Sock1 move; "
       "Sock2 move; Apple1 move; Apple2 move; ShampooPurple move; Sponge move; SoapBotle move; "
       "Towel_A moveAndChangeSprite; HeartBottle_A moveAndChangeSprite; ToothBrush_A moveAndChangeSprite; "
       "ToothPaste_A moveAndChangeSprite",
    3: "Cobweb*1 clean duster; Cobweb*2 clean duster; Dirt*1 clean brush; Dirt*2 clean brush; Stain*1 clean sponge; "
       "Stain*2 clean sponge; Stain*3 clean sponge; AppleBad*1 dispose; AppleBad*2 dispose; CrumpledPaper*1 dispose; "
       "CrumpledPaper*2 dispose; BrokenPlate dispose; BananaBad dispose; Cup move; Cactus*1 move; Cactus*2 move; "
       "Vinegar move; Bread move; Door_A changeSprite; BreadBoxLid_A changeSprite; Cup2_A moveAndChangeSprite; "
       "Plate_A moveAndChangeSprite; Salt_A moveAndChangeSprite; Heart_A moveAndChangeSprite; "
       "CuttingBoard_A moveAndChangeSprite; Fork_A moveAndChangeSprite; Spoon_A moveAndChangeSprite; "
       "Knife_A moveAndChangeSprite; Glowe_A moveAndChangeSprite; TeaTowel_A moveAndChangeSprite",
    4: "Cobweb*1 clean duster; Cobweb*2 clean duster; Stain*1 clean sponge; Stain*2 clean sponge; Dirt*1 clean brush; "
       "Dirt*2 clean brush; Picture1 rotate; Picture2 rotate; Lamp1 rotate; Lamp3 rotate; Chandelier rotate; "
       "Crown rotate; VaseAndFlowers rotate; Blanket_A moveAndChangeSprite; BookBlue_A moveAndChangeSprite; "
       "BookPink_A moveAndChangeSprite; Doily_A moveAndChangeSprite; Flowers_A moveAndChangeSprite; "
       "WheelScrew_A moveAndChangeSprite; Cushion_A moveAndChangeSprite; Curtain_A changeSprite; Cactus*1 move; "
       "Cactus*2 move; CandleBlue move; CandleWhite move; TeddyBear move; CoffeeCup*1 move; CoffeeCup*2 move; "
       "Kitty move; AppleBad*1 dispose; AppleBad*2 dispose; Paper dispose; CrumpledPaper1*1 dispose; "
       "CrumpledPaper1*2 dispose; BananaBad dispose",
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

# Canvas units, from the room picture's centre.
AREA = (-700, 700, -400, 420)      # x0, x1, y0, y1: what every item must stay inside (the 4:3 screen, less a margin)
ZONES = {"tool tray": (-300, 300, -1e9, -330), "trash can": (-700, -480, -1e9, -250)}
MIN_START_GAP = 130                # between two start anchors
SOFT_END_GAP = 110                 # from a start anchor to where another item ends (warning)
FAR_ALTERNATIVE = 300              # from an item's end anchor to its alternatives (warning)
HOLDER_MARGIN = 10                 # contents end within the holder's reach plus this
ENDS_AT_ANCHOR = ("move", "moveAndChangeSprite", "changeSprite")
FIELD_ORDER = list(DEFAULTS)


def template(key):
    return key.split("*")[0]


def finished(name):
    return name.replace("_A", "_B")


def box(rec, anchor_pos, at_end):
    """The item's extent (x0, x1, y0, y1) at an anchor: its sprite's longer side
    is 3 * SCALE; a turned sprite is measured by its longer side both ways."""
    sx, sy = rec["SCALE"]
    k = rec["END_SCALE_FACTOR"] if at_end else 1.0
    rot = rec["END_ROT"] if at_end else -999.0
    rot = rec["START_ROT"] if rot == -999.0 else rot
    if abs(rot) % 180 < 1:
        hx, hy = 1.5 * sx * k, 1.5 * sy * k
    elif abs(abs(rot) % 180 - 90) < 1:
        hx, hy = 1.5 * sy * k, 1.5 * sx * k
    else:
        hx = hy = 1.5 * max(sx, sy) * k
    x, y = anchor_pos
    return x - hx, x + hx, y - hy, y + hy


def check_room(n):
    errors, warnings = [], []
    path = room_path(n)
    if not os.path.exists(path):
        return [f"missing {os.path.relpath(path, ROOT)}"], []
    layout, recs = read_room(path)
    written = [[k for k in item if k != "key"] for item in layout.get("items", [])]

    bg = os.path.join(ROOT, "assets", "sprites", "bg", f"Room{n}.png")
    with open(bg, "rb") as fh:
        head = fh.read(24)
    size = struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None
    if size != tuple(layout.get("size", ())):
        errors.append(f"the background picture is {size}, the room file says {tuple(layout.get('size', ()))}")
    if layout.get("room") != n:
        errors.append(f"the room file says room {layout.get('room')}")
    shift = layout.get("bgShiftY")
    if not isinstance(shift, (int, float)) or isinstance(shift, bool) or not math.isfinite(shift):
        errors.append(f"bgShiftY is {shift!r}, not a finite number")
    anchors = {k: tuple(v) for k, v in layout.get("anchors", {}).items()}
    pos = lambda a: anchors.get(a, (0, 0))

    # Keys, actions, tools, and the fields each action carries.
    expected = [tuple(e.split()) for e in KEYS[n].split("; ")]
    if len(recs) != len(expected):
        errors.append(f"{len(recs)} records, the room has {len(expected)} tasks")
    for i, want in enumerate(expected):
        if i >= len(recs):
            errors.append(f"record {i + 1} missing: {want[0]}")
            continue
        key, f = recs[i]
        if key != want[0]:
            errors.append(f"record {i + 1} is {key}, expected {want[0]}")
        if f["ACTION"] != want[1]:
            errors.append(f"{key}: ACTION {f['ACTION']}, expected {want[1]}")
        tool = want[2] if len(want) > 2 else "none"
        if f["TOOL"] != tool:
            errors.append(f"{key}: TOOL {f['TOOL']}, expected {tool}")
    for (key, f), order in zip(recs, written):
        unknown = [o for o in order if o not in FIELD_ORDER]
        if unknown:
            errors.append(f"{key}: unknown fields {unknown}")
        known = [o for o in order if o in FIELD_ORDER]
        if any(FIELD_ORDER.index(a) >= FIELD_ORDER.index(b) for a, b in zip(known, known[1:])):
            errors.append(f"{key}: fields not in declaration order: {', '.join(order)}")
        if (f["ACTION"] in ENDS_AT_ANCHOR) != bool(f["END_POS_ANCHOR"]):
            errors.append(f"{key}: END_POS_ANCHOR {'missing' if not f['END_POS_ANCHOR'] else 'set'} for a {f['ACTION']} record")
        if f["ACTION"] == "rotate" and f["END_ROT"] == -999:
            errors.append(f"{key}: a rotate record needs END_ROT")
        if not f["START_POS_ANCHORS"]:
            errors.append(f"{key}: no start anchor")
        if f["DESTROY_WITH_I_H"] and not f["ITEM_HOLDER"]:
            errors.append(f"{key}: DESTROY_WITH_I_H without a holder")

    # Anchor names: all exist, of the right kind and range, start and main end anchors used once.
    used, starts, ends = set(), {}, {}
    for key, f in recs:
        for a in f["START_POS_ANCHORS"]:
            if a in starts:
                errors.append(f"{a} is a start anchor of both {starts[a]} and {key}")
            starts[a] = key
        if f["END_POS_ANCHOR"]:
            e = f["END_POS_ANCHOR"]
            if e in ends:
                errors.append(f"{e} is the end anchor of both {ends[e]} and {key}")
            ends[e] = key
        for kind, names in (("A", f["START_POS_ANCHORS"]), ("E", [f["END_POS_ANCHOR"]] * bool(f["END_POS_ANCHOR"]) + f["END_POS_ANCHOR2"])):
            for a in names:
                used.add(a)
                m = re.fullmatch(r"([AE])([1-9]\d*)", a)
                if not m or m.group(1) != kind or int(m.group(2)) > (48 if kind == "A" else 25):
                    errors.append(f"{key}: anchor {a} is not one of {kind}1..{kind}{48 if kind == 'A' else 25}")
                if a not in anchors:
                    errors.append(f"{key}: anchor {a} is not in the room file")
    for a in sorted(set(anchors) - used):
        errors.append(f"the room file has anchor {a}, which no record names")
    notes = layout.get("notes", {})
    for a in sorted(used - set(notes)):
        warnings.append(f"{a} has no note")

    # Geometry: start spacing; the room area and the interface zones at every
    # anchor an item may stand on.
    start_list = sorted(a for a in starts if a in anchors)
    for i, a in enumerate(start_list):
        for b in start_list[i + 1:]:
            d = math.dist(pos(a), pos(b))
            if d < MIN_START_GAP:
                errors.append(f"start anchors {a} ({starts[a]}) and {b} ({starts[b]}) are {d:.0f} apart")
    for key, f in recs:
        stands = [(a, False) for a in f["START_POS_ANCHORS"]]
        stands += [(e, True) for e in [f["END_POS_ANCHOR"]] * bool(f["END_POS_ANCHOR"]) + f["END_POS_ANCHOR2"]]
        for a, at_end in stands:
            if a not in anchors:
                continue
            x0, x1, y0, y1 = box(f, pos(a), at_end)
            if x0 < AREA[0] or x1 > AREA[1] or y0 < AREA[2] or y1 > AREA[3]:
                errors.append(f"{key} at {a} {pos(a)} reaches outside the room area")
            for zone, (zx0, zx1, zy0, zy1) in ZONES.items():
                if x0 < zx1 and x1 > zx0 and y0 < zy1 and y1 > zy0:
                    errors.append(f"{key} at {a} {pos(a)} lies under the {zone}")

    # Start anchors keep clear of where other items end, except where one item
    # goes into or onto another on purpose (a holder and its contents).
    def related(k1, f1, k2, f2):
        return (k1 == k2 or f1["ITEM_HOLDER"] == template(k2) or f2["ITEM_HOLDER"] == template(k1)
                or (f1["ITEM_HOLDER"] and f1["ITEM_HOLDER"] == f2["ITEM_HOLDER"]))
    for k1, f1 in recs:
        for a in f1["START_POS_ANCHORS"]:
            for k2, f2 in recs:
                e = f2["END_POS_ANCHOR"]
                if e and not related(k1, f1, k2, f2) and a in anchors and e in anchors:
                    d = math.dist(pos(a), pos(e))
                    if d < SOFT_END_GAP:
                        warnings.append(f"{k1} at {a} is {d:.0f} from where {k2} ends ({e})")

    # Holders: their contents end on the holder as it stands when they go in
    # (a changeSprite holder's open form is at its start anchor).
    by_name = {template(k): f for k, f in recs}
    for key, f in recs:
        h = f["ITEM_HOLDER"]
        if not h:
            continue
        hf = by_name.get(h)
        if hf is None:
            errors.append(f"{key}: holder {h} is not an item of the room")
            continue
        if finished(template(key)) not in hf["ITEMS_LIST"]:
            errors.append(f"{key}: holder {h} does not list {finished(template(key))}")
        hpos = [pos(a) for a in hf["START_POS_ANCHORS"]]
        if hf["ACTION"] == "changeSprite":
            hpos.append(pos(hf["END_POS_ANCHOR"]))
        reach = 1.5 * max(hf["SCALE"]) + HOLDER_MARGIN
        if f["END_POS_ANCHOR"] and hpos:
            d = min(math.dist(pos(f["END_POS_ANCHOR"]), p) for p in hpos)
            if d > reach:
                warnings.append(f"{key}: ends at {f['END_POS_ANCHOR']}, {d:.0f} from its holder {h} (holder reaches {reach:.0f})")

    # Interchangeable pairs: each other's anchors, side by side.
    for key, f in recs:
        alts, prefabs = f["END_POS_ANCHOR2"], f["PREFAB2"]
        if prefabs and len(alts) != len(prefabs):
            errors.append(f"{key}: {len(alts)} alternative anchors but {len(prefabs)} templates")
        for e in alts:
            if e not in ends:
                errors.append(f"{key}: alternative anchor {e} is no item's end anchor")
            elif math.dist(pos(e), pos(f["END_POS_ANCHOR"])) > FAR_ALTERNATIVE:
                warnings.append(f"{key}: alternative anchor {e} is far from {f['END_POS_ANCHOR']}")
    return errors, warnings


def main(argv):
    rooms = [int(a) for a in argv] or sorted(KEYS)
    bad = False
    for n in rooms:
        if n not in KEYS:
            print(f"Room {n}: no such room")
            bad = True
            continue
        errors, warnings = check_room(n)
        for w in warnings:
            print(f"Room {n}: warning: {w}")
        for e in errors:
            print(f"Room {n}: error: {e}")
        print(f"Room {n}: {'FAILED' if errors else 'ok'} ({len(errors)} errors, {len(warnings)} warnings)")
        bad = bad or bool(errors)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
