#!/usr/bin/env bash
# Composes two 1920x1080 previews of a room from its background, its anchor
# layout and its item table, to check the art and the anchors by eye:
#   docs/rooms/layout/Room<n>-start.png  the messy room as it starts (with the
#                                        4:3 frame and the interface zones)
#   docs/rooms/layout/Room<n>-tidy.png   the same room with every task done
# Usage: tools/rooms/preview.sh <room> [--debug]
#   --debug  also marks every anchor with its name.
# Items whose sprite (assets/sprites/items/Room<n>/<Name>.png) is not drawn
# yet show as labelled translucent circles of the item's size.
# Records, anchors, shift and size come from the room file
# assets/roomdata/Room<n>.json, the one the game reads.
set -euo pipefail
if [[ $# -lt 1 ]]; then
    echo "usage: $0 <room> [--debug]" >&2
    exit 2
fi
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exec python3 - "$ROOT" "$@" <<'PYEOF'
import math, os, struct, subprocess, sys

root, room = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, os.path.join(root, "tools", "rooms"))
from roomfile import read_room
debug = "--debug" in sys.argv[3:]

# The container sits at the screen centre, y up; the room file shifts the
# background vertically and gives its size.
W, H = 1920, 1080

def screen(x, y):
    return W / 2 + x, H / 2 - y

def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])

sprite_dir = os.path.join(root, "assets", "sprites", "items", f"Room{room}")
layout, records = read_room(os.path.join(root, "assets", "roomdata", f"Room{room}.json"))
anchors = layout["anchors"]
shift = layout["bgShiftY"]
BG_W, BG_H = layout["size"]
bg = os.path.join(root, "assets", "sprites", "bg", f"Room{room}.png")
out_dir = os.path.join(root, "docs", "rooms", "layout")
os.makedirs(out_dir, exist_ok=True)

def base(W0=W, H0=H):
    args = ["convert", "-respect-parentheses", "-size", f"{W0}x{H0}", "xc:#404040"]
    if os.path.exists(bg):
        # Image top-left in screen pixels: the picture is centred at (0, shift).
        left, top = screen(-BG_W / 2, BG_H / 2 + shift)
        args += [bg, "-gravity", "NorthWest", "-geometry", f"{int(round(left)):+d}{int(round(top)):+d}", "-composite"]
    return args

def place(args, name, x, y, sx, sy, rot, alpha=1.0, label=None):
    """Draws template `name` centred on container point (x, y): its longer side
    is 3*SCALE canvas units, rotated rot degrees counter-clockwise."""
    path = os.path.join(sprite_dir, name + ".png")
    cx, cy = screen(x, y)
    if os.path.exists(path):
        iw, ih = png_size(path)
        k = 3.0 / max(iw, ih)
        w, h = iw * k * sx, ih * k * sy
        if w < 2 or h < 2:
            return  # shrunk to nothing, as the game does for END_SCALE_FACTOR 0.001
        d = int(math.ceil(math.hypot(w, h))) + 4
        sub = ["(", path, "-resize", f"{max(1, round(w))}x{max(1, round(h))}!", "-background", "none",
               "-gravity", "center", "-extent", f"{d}x{d}", "-rotate", f"{-rot:g}", "+repage",
               "-gravity", "center", "-extent", f"{d}x{d}", "+repage"]
        if alpha < 1.0:
            sub += ["-channel", "A", "-evaluate", "multiply", f"{alpha:g}", "+channel"]
        sub += [")", "-gravity", "NorthWest", "-geometry", f"{int(round(cx - d / 2)):+d}{int(round(cy - d / 2)):+d}", "-composite"]
        args += sub
        if label:
            text(args, cx, cy + h / 2 + 2, label, 13)
    else:
        rx, ry = 1.5 * sx, 1.5 * sy
        if rx < 1 or ry < 1:
            return
        a = 0.35 * alpha
        args += ["-fill", f"rgba(255,120,90,{a:.2f})", "-stroke", f"rgba(120,30,20,{0.8 * alpha:.2f})", "-strokewidth", "2",
                 "-draw", f"translate {cx:.1f},{cy:.1f} rotate {-rot:g} ellipse 0,0 {rx:.1f},{ry:.1f} 0,360"]
        text(args, cx, cy - 8, label or name, 14)

def text(args, cx, cy, s, size):
    args += ["-stroke", "none", "-fill", "rgba(255,255,255,0.75)", "-draw",
             f"rectangle {cx - len(s) * size * 0.3 - 2:.0f},{cy:.0f} {cx + len(s) * size * 0.3 + 2:.0f},{cy + size + 3:.0f}",
             "-fill", "#202020", "-font", "DejaVu-Sans", "-pointsize", str(size), "-gravity", "NorthWest",
             "-annotate", f"+{max(0, cx - len(s) * size * 0.3):.0f}+{max(0, cy):.0f}", s]

def anchor(name):
    if name not in anchors:
        sys.exit(f"Room{room}: anchor {name} is not in the room file")
    return anchors[name]

def finished_rot(rec):
    return rec["START_ROT"] if rec["END_ROT"] == -999 else rec["END_ROT"]

def debug_marks(args):
    for n, (x, y) in anchors.items():
        cx, cy = screen(x, y)
        col = "#0050ff" if n.startswith("E") else "#ff2060"
        args += ["-stroke", col, "-strokewidth", "2", "-draw", f"line {cx-6:.0f},{cy:.0f} {cx+6:.0f},{cy:.0f}",
                 "-draw", f"line {cx:.0f},{cy-6:.0f} {cx:.0f},{cy+6:.0f}"]
        text(args, cx + 4, cy + 4, n, 11)

# Start: every item at its start anchors; the alternatives faded, so that all
# the places an item may start at can be judged at once.
args = base()
for key, rec in records:
    name = key.split("*")[0]
    names = rec["START_POS_ANCHORS"]
    for i, a in enumerate(names):
        x, y = anchor(a)
        place(args, name, x, y, *rec["SCALE"], rec["START_ROT"], 1.0 if i == 0 else 0.45,
              label=f"{key}@{a}" if debug else None)
def rect(args, x0, y0, x1, y1, col):
    (sx0, sy0), (sx1, sy1) = screen(x0, y1), screen(x1, y0)
    args += ["-fill", "none", "-stroke", col, "-strokewidth", "2", "-draw",
             f"rectangle {sx0:.0f},{sy0:.0f} {sx1:.0f},{sy1:.0f}"]
rect(args, -720, -540, 720, 540, "rgba(255,255,255,0.8)")       # 4:3 screen
rect(args, -700, -400, 700, 420, "rgba(80,200,255,0.7)")        # where items may lie
rect(args, -300, -545, 300, -330, "rgba(255,60,60,0.9)")        # tool tray
rect(args, -700, -545, -480, -250, "rgba(255,60,60,0.9)")       # trash can
if debug:
    debug_marks(args)
args.append(os.path.join(out_dir, f"Room{room}-start.png"))
subprocess.run(args, check=True)

# Tidy: what the room shows once every task is done.
by_name = {k.split("*")[0]: r for k, r in records}
def gone(rec):
    act = rec["ACTION"]
    if act in ("dispose", "clean", "eraseSprite", "hide", "none"):
        return True
    holder = by_name.get(rec["ITEM_HOLDER"]) if rec["ITEM_HOLDER"] else None
    # Items parented to a holder leave with it: an erased drawer fades with its
    # contents, a closed door's open form is destroyed with what it holds.
    return bool(holder and rec["DESTROY_WITH_I_H"] and holder["ACTION"] in ("eraseSprite", "changeSprite"))

args = base()
late = []
for key, rec in records:
    if gone(rec):
        continue
    name = key.split("*")[0]
    act = rec["ACTION"]
    sx, sy = rec["SCALE"]
    if act == "rotate":
        x, y = anchor(rec["START_POS_ANCHORS"][0])
        place(args, name, x, y, sx, sy, finished_rot(rec), label=key if debug else None)
        continue
    f = rec["END_SCALE_FACTOR"]
    x, y = anchor(rec["END_POS_ANCHOR"])
    tname = name.replace("_A", "_B") if act in ("moveAndChangeSprite", "changeSprite") else name
    job = (tname, x, y, sx * f, sy * f, finished_rot(rec))
    # A closed holder covers what was put into it.
    is_holder = any(r["ITEM_HOLDER"] == name for _, r in records)
    if is_holder:
        late.append(job)
    else:
        place(args, *job, label=key if debug else None)
for job in late:
    place(args, *job)
if debug:
    debug_marks(args)
args.append(os.path.join(out_dir, f"Room{room}-tidy.png"))
subprocess.run(args, check=True)
print(f"wrote docs/rooms/layout/Room{room}-start.png and Room{room}-tidy.png")
PYEOF
