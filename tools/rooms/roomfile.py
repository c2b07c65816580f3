"""Reads a room file assets/roomdata/Room<n>.json the way the game does, for
the room checker, the previews and the scene generator.

A record names only the fields that differ from the defaults; lists are JSON
arrays of names (the older form, one string with the names joined by ";", is
read too). read_room returns the file and its records in table order as
(key, fields), every field present, lists as Python lists.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

DEFAULTS = {"ACTION": "rotate", "SCALE": (45.0, 45.0), "END_SCALE_FACTOR": 1.0,
            "END_POS_ANCHOR": "", "START_POS_ANCHORS": [], "START_ROT": 0, "END_ROT": -999.0,
            "TOOL": "none", "ITEM_HOLDER": "", "DESTROY_WITH_I_H": False, "ITEMS_LIST": [],
            "END_POS_ANCHOR2": [], "PREFAB2": []}
LISTS = ("START_POS_ANCHORS", "ITEMS_LIST", "END_POS_ANCHOR2", "PREFAB2")


def room_path(n, root=ROOT):
    return os.path.join(root, "assets", "roomdata", f"Room{n}.json")


def names(value):
    """A list field as a list: an array as it is, an old ";"-joined string split (empty entries dropped)."""
    if isinstance(value, str):
        return [p for p in value.split(";") if p]
    return list(value)


def read_room(path):
    with open(path, encoding="utf-8") as f:
        room = json.load(f)
    records = []
    for item in room.get("items", []):
        rec = dict(DEFAULTS)
        rec.update({k: v for k, v in item.items() if k != "key"})
        rec["SCALE"] = tuple(float(v) for v in rec["SCALE"])
        for field in LISTS:
            rec[field] = names(rec[field])
        records.append((item.get("key", ""), rec))
    return room, records
