"""Recipes of the room item sprites and the three cleaning tools.

Every recipe writes assets/sprites/items/Room<n>/<name>.png.  `rot` is the
rotation the room shows the sprite at (the record's END_ROT for finished
forms and items that keep their turn, START_ROT for the untidy form of a
tapped item); the drawing is composed as it should look on screen and
turned back by that angle (see build.sprite).
"""
import os

from build import E, P, G, at, sprite, SPRITES

OUT = os.path.join(SPRITES, "items")
_clip = [0]


def item(room, name, layers, rot=0.0):
    if isinstance(layers, str):
        layers = [layers]
    sprite(os.path.join(OUT, "Room%d" % room, name + ".png"), layers, rot)


def R(s):
    """A small inline SVG fragment of our own (crumbs, drops, stripes)."""
    return s


def clipped(x, y, w, h, rx, *layers):
    _clip[0] += 1
    cid = "clip%d" % _clip[0]
    return ('<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>'
            '<g clip-path="url(#%s)">%s</g>' % (cid, x, y, w, h, rx, cid, "".join(layers)))


def picture(content, w=30, h=24, frame="#C1694F", frame_dark="#A0522D", mat="#FFF6E5",
            bg="#BBDDF5", string=True, cs=1.0, cx=18, cy=18):
    """A framed picture centred on (18, 18): frame, mat and clipped contents."""
    x0, y0 = 18 - w / 2, 18 - h / 2
    out = []
    if string:
        out.append('<path fill="none" stroke="#8A6A50" stroke-width=".7" stroke-linecap="round" '
                   'd="M%g %gL18 %gL%g %g"/><circle fill="#99AAB5" cx="18" cy="%g" r="1.1"/>'
                   % (x0 + w * .22, y0 + 1, y0 - 5.5, x0 + w * .78, y0 + 1, y0 - 5.5))
    out.append('<rect fill="%s" x="%g" y="%g" width="%g" height="%g" rx="1.8"/>' % (frame_dark, x0, y0, w, h))
    out.append('<rect fill="%s" x="%g" y="%g" width="%g" height="%g" rx="1.6"/>' % (frame, x0, y0, w - .8, h - .9))
    out.append('<rect fill="%s" x="%g" y="%g" width="%g" height="%g" rx=".6"/>' % (mat, x0 + 2.3, y0 + 2.3, w - 4.6, h - 4.6))
    ix, iy, iw, ih = x0 + 3.6, y0 + 3.6, w - 7.2, h - 7.2
    sc = max(iw, ih) / 36 * cs
    out.append(clipped(ix, iy, iw, ih, .3,
                       '<rect fill="%s" x="%g" y="%g" width="%g" height="%g"/>' % (bg, ix, iy, iw, ih),
                       G(at(cx, cy, sc), *content) if not isinstance(content, str) else G(at(cx, cy, sc), content)))
    out.append('<path fill="#FFFFFF" opacity=".18" d="M%g %gh%gl-%g %gh-%gz"/>' % (ix, iy, iw * .45, iw * .25, ih, iw * .2))
    return "".join(out)


def hanger(*layers, hook="#99AAB5", bar="#C1694F"):
    """Clothes on a wooden hanger: hook and bar on top, the clothes below."""
    return ("".join(G(at(18, 21, .86), l) for l in layers) +
            '<path fill="none" stroke="%s" stroke-width="1.4" stroke-linecap="round" '
            'd="M18 7.5V5.2a2.3 2.3 0 1 1 2.3-2.3"/>' % hook +
            '<path fill="%s" d="M18 6.8c-1 0-1.8.4-2.5.9L4.2 13.6c-1.3.7-.8 2.4.6 2.4h26.4c1.4 0 1.9-1.7.6-2.4L20.5 7.7c-.7-.5-1.5-.9-2.5-.9z"/>' % bar +
            '<path fill="#FFFFFF" opacity=".25" d="M18 8.2c-.6 0-1.2.2-1.7.6L6.5 14h3.2l8.3-4.6z"/>')


def crumbs(colour="#D99E82", pts=((8, 28), (11, 31), (26, 30), (29, 27), (23, 32), (14, 27))):
    return "".join('<circle fill="%s" cx="%g" cy="%g" r="%g"/>' % (colour, x, y, .9 + (i % 3) * .3)
                   for i, (x, y) in enumerate(pts))


# ---------------------------------------------------------------- shared dirt

STAIN = {
    "coffee": None,
    "grape": {"map": {"#8B5A3C": "#7E4A9E", "#A6714F": "#9A67B8", "#754A30": "#633785", "#C9997A": "#C7A6DB"}},
    "juice": {"map": {"#8B5A3C": "#D9632B", "#A6714F": "#EE8A45", "#754A30": "#B94A1C", "#C9997A": "#FFC08A"}},
}
STAIN_OF_ROOM = {1: "juice", 2: "grape", 3: "coffee", 4: "juice", 5: "coffee", 6: "grape", 7: "coffee", 8: "grape"}
DIRT_OF_ROOM = {1: None, 2: {"lmul": 1.12}, 3: {"shift": 12}, 4: None, 5: {"sat": .7}, 6: None, 7: {"lmul": .92}, 8: {"sat": .8}}


def common(room):
    item(room, "Cobweb", [E("1f578", {"map": {"#66757F": "#7E8C96"}}),
                          G(at(24, 25, .32), E("1f577"))])
    item(room, "Stain", P("stain", STAIN[STAIN_OF_ROOM[room]]))
    item(room, "Dirt", P("dirt", DIRT_OF_ROOM[room]))


def sock(hue=None, shift=None):
    r = {}
    if hue is not None:
        r = {"hue": hue, "keep": ["#FFCC4D"]}
    return E("1f9e6", r or None)


# ---------------------------------------------------------------- room 1: child's bedroom

def room1():
    common(1)
    item(1, "Pillow_A", P("pillow_crumpled", t=at(18, 18, 1, -12)))
    item(1, "Pillow_B", P("pillow_plump"))
    item(1, "Knob_A", P("knob_loose", t=at(18, 18, 1, 20)))
    item(1, "Knob_B", P("knob_fitted"))
    item(1, "Blanket_A", P("blanket_heap"))
    item(1, "Blanket_B", P("blanket_folded"))
    item(1, "LampShade_A", P("lampshade_off", t=at(18, 18, 1, 24)))
    item(1, "LampShade_B", P("lampshade_lit"), rot=-90)
    item(1, "Drawer", P("drawer_open"), rot=90)
    item(1, "Candle", E("1f56f"))
    item(1, "Sweater", E("1f455", {"map": {"#3B88C3": "#D2473F", "#55ACEE": "#F26C5C"}}))
    item(1, "Benkica", E("1fa71", {"map": {"#7450A8": "#E57F9D", "#9268CA": "#F6A9BE", "#78B159": "#FFD46B"}}))
    item(1, "Sock1", sock(hue=330))
    item(1, "Sock2", sock())
    item(1, "Shorts", E("1fa73"))
    item(1, "Picture1", picture(E("1f304")))
    item(1, "Picture2", picture([E("1f680", t=at(18, 18, .8))], bg="#1D3557", frame="#F4ABBA", frame_dark="#EA596E",
                                w=24, h=30))
    item(1, "Picture3", picture([E("1f984", t=at(19, 20, .9))], bg="#FDE2EC", frame="#FFCC4D", frame_dark="#F4900C"))
    item(1, "Rocket", E("1f680", t=at(18, 18, 1, -45)), rot=90)
    item(1, "PalmTree", [E("1f334", t=at(18, 13, .85)), P("pot", t=at(18, 14, 1))])
    item(1, "BabyMonitor", P("baby_monitor"))
    item(1, "PictureFrame", photo_frame([E("1f9f8", t=at(18, 19, .8))], bg="#FFE8A3"))


def photo_frame(content, bg="#BBDDF5", frame="#F4ABBA", frame_dark="#E5849A"):
    """A small standing photo frame with a back leg."""
    return ('<path fill="#A0522D" d="M24 30l5 5h-3l-5-5z"/>' +
            picture(content, w=24, h=28, frame=frame, frame_dark=frame_dark, bg=bg, string=False, cs=1.0) +
            '<rect fill="#66757F" x="9" y="31.8" width="18" height="1.2" rx=".6" opacity=".35"/>')


# ---------------------------------------------------------------- tools

def build_tools():
    out = os.path.join(SPRITES, "tools")
    sprite(os.path.join(out, "Duster.png"), [P("duster", t=at(18, 18, 1, -30))])
    sprite(os.path.join(out, "Brush.png"), [P("brush")])
    sprite(os.path.join(out, "Sponge.png"), [E("1f9fd"), P("foam", t=at(18, 18, 1))])


ROOMS = {1: room1}


def build(rooms):
    for n in rooms:
        if n in ROOMS:
            ROOMS[n]()


def sheet_order(room, names):
    """Contact sheet order: every "_A" straight before its "_B", a gap after the pair."""
    out = []
    done = set()
    for nm in names:
        if nm in done:
            continue
        if "_A" in nm and nm.replace("_A", "_B") in names:
            b = nm.replace("_A", "_B")
            if len(out) % 8 == 7:
                out.append(None)
            out += [nm, b]
            done |= {nm, b}
        elif "_B" in nm and nm.replace("_B", "_A") in names:
            continue
        else:
            out.append(nm)
            done.add(nm)
    return out
