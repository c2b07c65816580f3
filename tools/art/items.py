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


ROT = {}   # (room, name) -> rotation the room shows the sprite at


def item(room, name, layers, rot=0.0):
    ROT[(room, name)] = rot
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


# ---------------------------------------------------------------- room 2: bathroom

def lotion(rule):
    return E("1f9f4", rule)


def clothes_for_wash(room):
    item(room, "Shorts", E("1fa73", {"map": {"#5D9040": "#3B88C3", "#78B159": "#55ACEE"}}))
    item(room, "Sweater", E("1f455", {"map": {"#3B88C3": "#5C913B", "#55ACEE": "#A6D388"}}))
    item(room, "Benkica", E("1fa71", {"map": {"#7450A8": "#F4900C", "#9268CA": "#FFCC4D", "#78B159": "#55ACEE"}}))
    item(room, "Sock1", sock(hue=275))
    item(room, "Sock2", sock(hue=130))


def room2():
    common(2)
    item(2, "Door", P("cabinet_door_open"))
    item(2, "HairCurlers", P("hair_curlers"))
    item(2, "HairBrushRound", P("hairbrush_round"))
    item(2, "HairGel", lotion({"map": {"#FFAC33": "#5DBB97", "#FFCC4D": "#9FE0C5", "#FFE8B6": "#E1F7EE"}}))
    item(2, "HairDryer", P("hair_dryer"))
    item(2, "HairBrushFlat", P("hairbrush_flat"))
    item(2, "DoorWashingMachine_A", P("wm_door_open"))
    item(2, "DoorWashingMachine_B", P("wm_door_shut"), rot=90)
    clothes_for_wash(2)
    item(2, "Apple1", E("1f34e"))
    item(2, "Apple2", E("1f34f"))
    item(2, "ShampooPurple", lotion({"map": {"#FFAC33": "#744EAA", "#FFCC4D": "#AA8DD8", "#FFE8B6": "#E4D9F5"}}))
    item(2, "Sponge", E("1f9fd"))
    item(2, "SoapBotle", [lotion({"map": {"#FFAC33": "#3B88C3", "#FFCC4D": "#88C9F9", "#FFE8B6": "#DCEFFC"}}),
                          G(at(28, 28, .35), E("1f9fc"))])
    item(2, "Towel_A", P("towel_heap"))
    item(2, "Towel_B", P("towel_hung"))
    heart_bottle = [lotion({"map": {"#FFAC33": "#EA596E", "#FFCC4D": "#F4ABBA", "#FFE8B6": "#FDE2E8"}}),
                    G(at(18, 24.5, .3), E("2764"))]
    item(2, "HeartBottle_A", [G(at(18, 16, 1, 90), *heart_bottle),
                              R('<ellipse fill="#F9CCD5" cx="3" cy="31" rx="4" ry="1.6" opacity=".9"/>')])
    item(2, "HeartBottle_B", heart_bottle)
    item(2, "ToothBrush_A", [E("1faa5", t=at(18, 18, 1, 10)),
                             R('<path fill="#FFFFFF" d="M27 6.5c1-1 2.6-.6 2.8.8.9.1 1.4 1.1.9 1.9-.6.9-2 .8-2.5 0-1 .2-1.8-1.7-1.2-2.7z"/>')])
    item(2, "ToothBrush_B", [G(at(19, 9, .85, -16), E("1faa5", t=at(18, 18, 1, 45))),
                             E("1f95b", {"map": {"#FFF": "#CDEBFA", "#FFFFFF": "#CDEBFA"}}, t=at(18, 22, .8))])
    item(2, "ToothPaste_A", P("toothpaste_open"))
    item(2, "ToothPaste_B", P("toothpaste_capped"))


# ---------------------------------------------------------------- room 3: kitchen

def rotten_apple():
    return [E("1f34e", {"map": {"#DD2E44": "#9A5B3C", "#77B255": "#6B7A3A"}}),
            R('<g fill="#6B3E26"><ellipse cx="12" cy="18" rx="3" ry="2.4"/><ellipse cx="22" cy="26" rx="2.4" ry="1.8"/>'
              '<circle cx="24" cy="15" r="1.4"/></g><g fill="#C9B458" opacity=".8"><circle cx="11" cy="17.5" r=".7"/><circle cx="21.6" cy="25.6" r=".6"/></g>'),
            G(at(27, 22, .42, 20), E("1fab1"))]


def rotten_banana():
    return [E("1f34c", {"map": {"#FFCC4D": "#C9A640", "#FFD983": "#D9BC6A", "#FFE8B6": "#E8D9A8", "#A6D388": "#8C8A48", "#3E721D": "#5A4A22"}}),
            R('<g fill="#5A3A1E"><circle cx="12" cy="20" r="1.3"/><circle cx="17" cy="24" r="1"/><circle cx="22" cy="14" r="1.2"/>'
              '<circle cx="9" cy="26" r=".9"/><ellipse cx="15" cy="15" rx="1.6" ry="1"/><circle cx="25" cy="19" r=".8"/></g>')]


def potted_cactus():
    return [E("1f335", t=at(18, 13, .78)), P("pot", t=at(18, 16, .95))]


def cutlery(kind):
    """Fork, knife or spoon from the emoji: the fork is cut out of the fork-and-knife."""
    if kind == "fork":
        return clipped(0, 0, 20, 36, 0, E("1f374", t=at(24, 18, 1)))
    if kind == "knife":
        return E("1f52a", t=at(18, 18, 1, -45))
    return E("1f944", t=at(18, 18, 1))


def smudge(x=18, y=10):
    return R('<g fill="#C1694F" opacity=".85"><ellipse cx="%g" cy="%g" rx="2.6" ry="1.6"/><circle cx="%g" cy="%g" r="1"/>'
             '<circle cx="%g" cy="%g" r=".7"/></g>' % (x, y, x + 3, y + 3, x - 2.4, y + 2.6))


def room3():
    common(3)
    item(3, "AppleBad", rotten_apple())
    item(3, "CrumpledPaper", P("crumpled_paper"))
    item(3, "BrokenPlate", P("broken_plate"))
    item(3, "BananaBad", rotten_banana())
    item(3, "Cup", P("mug"))
    item(3, "Cactus", potted_cactus())
    item(3, "Vinegar", P("bottle"))
    item(3, "Bread", E("1f35e"))
    item(3, "Door_A", P("cupboard_open"), rot=90)
    item(3, "Door_B", P("cupboard_closed"))
    item(3, "BreadBoxLid_A", P("breadbox_open"))
    item(3, "BreadBoxLid_B", P("breadbox_closed"))
    red_mug = {"map": {"#3B88C3": "#BE1931", "#55ACEE": "#DD2E44", "#269": "#A0041E", "#88C9F9": "#F4ABBA", "#1D5A87": "#7A0A1E"}}
    item(3, "Cup2_A", [P("mug", [red_mug, "dirty"]),
                       R('<g fill="#8A4B38"><path d="M9 8.6c0 3 1 5 .4 7-.3 1.2 1.5 1.4 1.6.2.2-2.2-.6-4.6-.4-7.2z"/>'
                         '<path d="M19 9c.2 2 1.2 3 .8 4.6-.2.9 1.2 1 1.3.1.2-1.7-.6-3-.6-4.7z"/>'
                         '<ellipse cx="14" cy="33" rx="6" ry="1.4" opacity=".6"/></g>')])
    item(3, "Cup2_B", P("mug", red_mug), rot=-1)
    item(3, "Plate_A", [P("plate"), crumbs(pts=((12, 16), (15, 20), (21, 15), (24, 19), (18, 17.5), (10, 20))),
                        R('<ellipse fill="#DD2E44" cx="20" cy="20.5" rx="3.2" ry="1.6" opacity=".8"/>')])
    item(3, "Plate_B", P("plate"))
    item(3, "Salt_A", [E("1f9c2", t=at(18, 16, .9, 70)),
                       R('<g fill="#FFFFFF"><circle cx="28" cy="27" r="1"/><circle cx="31" cy="29" r=".8"/><circle cx="26" cy="30" r=".9"/>'
                         '<circle cx="33" cy="26" r=".7"/><circle cx="29.5" cy="31.5" r=".8"/><circle cx="24" cy="28" r=".6"/></g>'
                         '<ellipse fill="#E1E8ED" cx="29" cy="30.5" rx="5" ry="1.6" opacity=".8"/>')])
    item(3, "Salt_B", E("1f9c2"))
    item(3, "Heart_A", E("1fa77"))
    item(3, "Heart_B", E("2764"))
    item(3, "CuttingBoard_A", [P("cutting_board", t=at(18, 18, 1, 15)), crumbs("#E8C9A0", ((10, 14), (13, 20), (16, 16), (12, 25), (18, 23), (9, 19))),
                               R('<path fill="#77B255" d="M14 10l3 1-2 2z"/><path fill="#DD2E44" d="M19 26a2 2 0 1 0 4 0z"/>')])
    item(3, "CuttingBoard_B", P("cutting_board"))
    for name, kind in (("Fork", "fork"), ("Spoon", "spoon"), ("Knife", "knife")):
        item(3, name + "_A", [cutlery(kind), smudge(14 if kind == "fork" else 20, 9 if kind != "knife" else 20)])
        item(3, name + "_B", [cutlery(kind), R('<path fill="#FFFFFF" d="M28 5l.8 2.2L31 8l-2.2.8L28 11l-.8-2.2L25 8l2.2-.8z"/>')])
    gloves = {"map": {"#292F33": "#E8A317", "#66757F": "#FFCC4D", "#99AAB5": "#FFE08A"}}
    item(3, "Glowe_A", [G(at(12, 20, .8, -40), E("1f9e4", gloves)), G(at(25, 17, .7, 70), E("1f9e4", gloves))])
    item(3, "Glowe_B", [R('<rect fill="#99AAB5" x="15" y="1" width="6" height="3" rx="1.5"/>'
                          '<path fill="none" stroke="#99AAB5" stroke-width="1.2" d="M18 3.5v3"/>'), G(at(18, 20, .9), E("1f9e4", gloves))])
    check = {"map": {"#E5849A": "#3B88C3", "#F4ABBA": "#88C9F9", "#F9CCD5": "#BDE3F2"}}
    item(3, "TeaTowel_A", [P("towel_heap", check)])
    item(3, "TeaTowel_B", [P("towel_hung", check),
                           R('<g fill="#FFFFFF" opacity=".85"><path d="M7 12h20v2.2H7zM7 17h20v2.2H7z"/>'
                             '<path d="M11 10.5h2.2v13H11zM17 10.5h2.2v13H17zM23 10.5h2.2v13H23z" opacity=".7"/></g>')])


# ---------------------------------------------------------------- shared pieces of rooms 4..8

BOOK = {
    "blue": ("#1C5A8A", "#3B88C3", "#55ACEE"),
    "pink": ("#C43D5B", "#EA596E", "#F4ABBA"),
    "green": ("#3E721D", "#5C913B", "#77B255"),
    "brown": ("#662113", "#A0522D", "#C1694F"),
    "red": ("#A0041E", "#BE1931", "#DD2E44"),
    "purple": ("#553788", "#744EAA", "#AA8DD8"),
}


def open_book(colour):
    dark, mid, light = BOOK[colour]
    return E("1f4d6", {"map": {"#269": mid, "#226699": mid}})


def book_spine(colour):
    dark, mid, light = BOOK[colour]
    return P("book_spine", {"map": {"#269": dark, "#226699": dark, "#3B88C3": mid, "#55ACEE": light}})


def books(room, shelf):
    for name, colour, rot_b in shelf:
        item(room, name + "_A", open_book(colour))
        item(room, name + "_B", book_spine(colour), rot=rot_b)


def candle(colour):
    body = {"blue": ("#88C9F9", "#BBDDF5"), "pink": ("#F4ABBA", "#F9CCD5"), "white": ("#E1E8ED", "#F5F8FA")}[colour]
    return E("1f56f", {"map": {"#CCD6DD": body[0], "#E1E8ED": body[1]}})


def coffee_cup():
    return E("2615")


def fallen_vase():
    return [E("1f3fa", t=at(16, 22, .9, -90)),
            R('<path fill="#88C9F9" d="M2 30c-2 0-2 2.6 0 3 4 .8 10 1 14 .2 2-.4 1.6-2.8-.4-2.8-3 0-4-1.6-7-1.4s-4 1-6.6 1z" opacity=".9"/>'
              '<path fill="#55ACEE" d="M4 25c0 1.4 1 2 1.8 2s1.8-.6 1.8-2S5.8 22 5.8 22 4 23.6 4 25z"/>')]


def frame_pic(content, **kw):
    return picture(content if isinstance(content, list) else [content], **kw)


# ---------------------------------------------------------------- room 4: living room

def room4():
    common(4)
    item(4, "Picture1", frame_pic(E("1f3de"), frame="#E0A526", frame_dark="#B8821A"), rot=8)
    item(4, "Picture2", frame_pic(E("1f305"), w=26, h=30, frame="#8A4B38", frame_dark="#662113"), rot=-8)
    item(4, "Lamp1", P("lamp_floor"), rot=-33)
    item(4, "Lamp3", P("lamp_table"), rot=-20)
    item(4, "Chandelier", P("chandelier"), rot=-2)
    item(4, "Crown", E("1f451"), rot=10)
    item(4, "VaseAndFlowers", [G(at(18, 11, .8), E("1f490")), P("glass_vase", t=at(18, 22, .75))], rot=18)
    mustard = {"map": {"#3B94A8": "#C7861A", "#5BC0BE": "#E8A317", "#7FD3CF": "#FFCC4D", "#2F7F91": "#A86E12",
                       "#FFCC4D": "#DD2E44", "#FFE8A3": "#F4ABBA"}}
    item(4, "Blanket_A", P("blanket_heap", mustard))
    item(4, "Blanket_B", P("blanket_folded", mustard))
    books(4, (("BookBlue", "blue", 0), ("BookPink", "pink", 0)))
    item(4, "Doily_A", P("doily", t=at(18, 18, 1, 0, sx=.55)))
    item(4, "Doily_B", P("doily"))
    item(4, "Flowers_A", E("1f337", t=at(18, 18, 1, -70)))
    item(4, "Flowers_B", [G(at(13, 9, .6, -18), E("1f337")), G(at(23, 9, .6, 18), E("1f337")), G(at(18, 7, .62), E("1f337")),
                          P("glass_vase", t=at(18, 23, .8))])
    item(4, "WheelScrew_A", [E("1f529", t=at(14, 20, .9, 60)), P("nut", t=at(29, 26, .35))])
    item(4, "WheelScrew_B", E("1f529"))
    velvet = {"map": {"#9FC7E8": "#6A9A3C", "#C4DFF4": "#8CC152", "#E3F0FA": "#B5DC82", "#FFFFFF": "#FFE08A"}}
    item(4, "Cushion_A", P("pillow_crumpled", velvet, t=at(18, 18, .9, 15)))
    item(4, "Cushion_B", P("pillow_plump", velvet, t=at(18, 18, 1, 0, sx=.8)))
    item(4, "Curtain_A", P("curtain_messy"))
    item(4, "Curtain_B", P("curtain_hanging"))
    item(4, "Cactus", potted_cactus())
    item(4, "CandleBlue", candle("blue"))
    item(4, "CandleWhite", candle("white"))
    item(4, "TeddyBear", E("1f9f8"))
    item(4, "CoffeeCup", coffee_cup())
    item(4, "Kitty", E("1f408"))
    item(4, "AppleBad", rotten_apple())
    item(4, "Paper", E("1f4c4", t=at(18, 18, 1, 12)))
    item(4, "CrumpledPaper1", P("crumpled_paper", {"map": {"#F5F8FA": "#FFF4C2", "#FFFFFF": "#FFF9DB", "#E1E8ED": "#F5E49A", "#CCD6DD": "#E8CF6E"}}))
    item(4, "BananaBad", rotten_banana())


# ---------------------------------------------------------------- room 5: study

def room5():
    common(5)
    item(5, "Scissors_A", E("2702"))
    item(5, "Scissors_B", P("scissors_closed", t=at(18, 18, 1, 90)), rot=91)
    item(5, "Pen_A", [E("1f58a"), R('<path fill="#3B88C3" d="M3 33c2-1 5-1 6 .4 1 1.2-2 2.4-4.4 2-2-.3-2.6-1.6-1.6-2.4z" opacity=".8"/>')])
    item(5, "Pen_B", [G(at(15, 10, .75, 45), E("1f58a")), G(at(22, 11, .7, 35), E("270f")), P("pen_cup")])
    item(5, "Pencil_A", [E("270f"), R('<g fill="#C1694F"><path d="M24 30l3 1-1.6 1.6z"/><path d="M29 26l2.4 1.6-2 .8z"/><path d="M27 33l2-.4-.4 1.8z"/></g>')])
    item(5, "Pencil_B", E("270f", t=at(18, 18, 1, -45)), rot=85)
    books(5, (("PinkBook", "pink", 0), ("GreenBook", "green", 0), ("BlueBook", "blue", 0), ("BrownBook", "brown", 0)))
    item(5, "LampSpring_A", P("desk_lamp_off"))
    item(5, "LampSpring_B", P("desk_lamp_lit"), rot=42)
    item(5, "Vase_A", fallen_vase(), rot=90)
    item(5, "Vase_B", E("1f3fa"))
    item(5, "Box", E("1f4e6"))
    item(5, "Quill", [E("1fab6")])
    item(5, "PinkCandle", candle("pink"))
    item(5, "PalmTree", [E("1f334", t=at(18, 13, .85)), P("pot", t=at(18, 14, 1))])
    item(5, "BlueCandle", candle("blue"))
    item(5, "CoffeeCup", coffee_cup())
    item(5, "Paper", E("1f4c4", t=at(18, 18, 1, -10)))
    item(5, "BrokenPlate", P("broken_plate"))
    item(5, "CrumpledPaper1", P("crumpled_paper", {"map": {"#F5F8FA": "#DCEFFC", "#FFFFFF": "#EEF7FD", "#E1E8ED": "#BDE3F2", "#CCD6DD": "#9FCDE8"}}))
    item(5, "Apple", E("1f34e"))
    item(5, "Banana", E("1f34c"))
    item(5, "Painting3", frame_pic(E("1f3de"), w=32, h=24, frame="#8A4B38", frame_dark="#662113"), rot=-8)
    item(5, "Painting2", frame_pic([E("1f337", t=at(14, 20, .6)), E("1f337", t=at(22, 19, .7, 10))], w=22, h=30, bg="#FFF1D6",
                                  frame="#E0A526", frame_dark="#B8821A", string=False), rot=6)
    item(5, "Chandelier", P("chandelier"), rot=-2)
    item(5, "Clock", E("1f570"), rot=-5)
    item(5, "Curtain", P("curtain_messy", {"map": {"#BE1931": "#3B7A57", "#DD2E44": "#5DA88E"}}))


# ---------------------------------------------------------------- room 6: playroom

def room6():
    common(6)
    item(6, "Apple", E("1f34e"))
    item(6, "Banana", E("1f34c"))
    item(6, "CrumpledPaper", P("crumpled_paper", {"map": {"#F5F8FA": "#FDE2EC", "#FFFFFF": "#FFF0F5", "#E1E8ED": "#F9CCD5", "#CCD6DD": "#F4ABBA"}}))
    item(6, "BrokenPlate", P("broken_plate"))
    item(6, "Poster", [P("poster_flat"), clipped(7, 3, 21, 29, .5, '<rect fill="#BDE3F2" x="7" y="3" width="21" height="29"/>',
                                                E("1f308", t=at(17.5, 10, .6)) if False else "",
                                                E("1f984", t=at(17.5, 19, .6)))])
    item(6, "MushrumShade", E("1f344"))
    item(6, "O", E("2b55"))
    item(6, "Note", E("1f3b5"))
    item(6, "Painting", frame_pic(E("1f3e0"), frame="#77B255", frame_dark="#5C913B", bg="#BDE3F2"))
    item(6, "TeaPot", E("1fad6"), rot=90)
    item(6, "LavaLamp", P("lava_lamp"))
    item(6, "FlowerPot1", E("1fab4"), rot=-90)
    item(6, "FlowerPot2", [G(at(18, 11, .75), E("1f33b")), P("pot", t=at(18, 15, 1))], rot=-90)
    item(6, "Lego1", P("lego"))
    item(6, "Lego2", P("lego", {"map": {"#BE1931": "#F4900C", "#DD2E44": "#FFCC4D", "#F4ABBA": "#FFF1B3"}}))
    item(6, "Puppy", E("1f415"), rot=90)
    item(6, "Kitty", E("1f408", {"sat": .12, "lmul": .95, "keep": ["#292F33"]}))
    item(6, "TeddyBear", E("1f9f8"))
    item(6, "TeaCup1", E("1f375"))
    item(6, "TeaCup2", E("1f375", {"map": {"#77B255": "#C1694F", "#5C913B": "#A0522D", "#A6D388": "#D99E82"}}))
    item(6, "LetterBricks", P("letter_blocks"))
    item(6, "Ball", E("26bd"))
    item(6, "RubberDucky", E("1f424"))
    item(6, "Airplane", E("2708"))
    item(6, "Car", E("1f697"))
    item(6, "Elephant", E("1f418"))
    item(6, "Octopuss", E("1f419"))
    item(6, "ToyChestLid_A", P("toychest_open"))
    item(6, "ToyChestLid_B", P("toychest_closed"))
    books(6, (("Book", "red", 0), ("Book2", "purple", 90)))


# ---------------------------------------------------------------- room 7: hallway

def room7():
    common(7)
    item(7, "Drawer", P("drawer_open", {"map": {"#F3DDB0": "#C1894F", "#E3C48E": "#A0522D", "#F9EACB": "#D9A066",
                                                "#C89B6A": "#8A5A3C", "#A8784E": "#6B4226", "#8C5F3C": "#55341C",
                                                "#DDB98A": "#A87446", "#C1694F": "#FFCC4D", "#A0522D": "#E0A526",
                                                "#D99E82": "#FFF1B3"}}))
    item(7, "Picture1", frame_pic(E("1f304"), frame="#3F4A53", frame_dark="#292F33"))
    item(7, "Picture2", frame_pic(E("1f3de"), w=24, h=30, frame="#C1694F", frame_dark="#A0522D"))
    item(7, "Picture3", frame_pic([E("1f33b", t=at(18, 18, .8))], w=26, h=26, bg="#FFF1D6", frame="#77B255", frame_dark="#5C913B"))
    item(7, "BrokenPlate", P("broken_plate"))
    item(7, "CrumpledPaper", P("crumpled_paper"))
    item(7, "AppleBad", rotten_apple())
    item(7, "BananaBad", rotten_banana())
    item(7, "Shoes1", E("1f45f"))
    item(7, "Shoe2", E("1f45e"))
    item(7, "Shoe3", E("1f460"))
    item(7, "Shoe4", E("1f97f"))
    item(7, "Shoe5", E("1f462"))
    item(7, "Stool_A", [P("stool", t=at(18, 20, 1, 95))])
    item(7, "Stool_B", P("stool"), rot=-90)
    item(7, "Vase_A", fallen_vase(), rot=90)
    item(7, "Vase_B", E("1f3fa"))
    brass = {"map": {"#D8B37A": "#C7861A", "#E8CB99": "#FFCC4D", "#8A4B38": "#B8821A", "#C1694F": "#E0A526",
                     "#D99E82": "#FFE08A", "#A0522D": "#B8821A"}}
    item(7, "Knob_A", P("knob_loose", brass, t=at(18, 18, 1, 20)))
    item(7, "Knob_B", P("knob_fitted", brass))
    clothes = (("Vest", "1f9ba", {"map": {"#EB7421": "#8A5A3C", "#FCFB65": "#D9A066", "#994308": "#6B4226"}}, 0),
               ("Sweater", "1f455", {"map": {"#3B88C3": "#744EAA", "#55ACEE": "#AA8DD8"}}, 0),
               ("Benka", "1fa71", {"map": {"#7450A8": "#5DA88E", "#9268CA": "#9FE0C5", "#78B159": "#F4ABBA"}}, 0),
               ("Jacket", "1f9e5", None, 0),
               ("Shirt", "1f454", None, 90))
    for name, code, rule, rot_b in clothes:
        item(7, name + "_A", E(code, rule, t=at(18, 18, 1, -14)))
        item(7, name + "_B", hanger(E(code, rule)), rot=rot_b)
    item(7, "Shorts", E("1fa73", {"map": {"#5D9040": "#8A5A3C", "#78B159": "#C1894F"}}))
    item(7, "Sock1", sock(hue=0))
    item(7, "Sock2", sock())
    item(7, "Sock3", sock(hue=100))
    item(7, "Sock4", sock(hue=45))


# ---------------------------------------------------------------- room 8: dressing room

def room8():
    common(8)
    white_pink = {"map": {"#F3DDB0": "#FBEEF1", "#E3C48E": "#F4D3DB", "#F9EACB": "#FFFFFF",
                          "#C89B6A": "#E5A8B6", "#A8784E": "#C97E91", "#8C5F3C": "#A85F72", "#DDB98A": "#F1C6D0",
                          "#C1694F": "#E0A526", "#A0522D": "#B8821A", "#D99E82": "#FFE08A"}}
    item(8, "Drawer", P("drawer_open", white_pink))
    item(8, "Door_A", P("wardrobe_open"))
    item(8, "Door_B", P("wardrobe_closed"))
    item(8, "Perfume_A", [P("perfume", t=at(18, 20, 1, 80)),
                          R('<path fill="#F4ABBA" d="M2 31c3-1 8-1 11 0 2 .8 0 2.4-3 2.4S0 33 2 31z" opacity=".7"/>')])
    item(8, "Perfume_B", P("perfume"))
    art = clipped(7, 3, 21, 29, .5, '<rect fill="#FDE2EC" x="7" y="3" width="21" height="29"/>', E("1f984", t=at(17.5, 19, .6)))
    item(8, "Poster_A", [P("poster_curl"), art,
                         R('<path fill="#E1E8ED" d="M31 35H20c3-1 6-3 7-5s3-4 4-5z"/><path fill="#CCD6DD" d="M31 25c-1 1-3 3-4 5s-4 4-7 5c4-4 6-8 11-10z"/>')])
    item(8, "Poster_B", [P("poster_flat"), art])
    books(8, (("GreenBook", "green", 0), ("PinkBook", "pink", 0)))
    heel = "1f460"
    item(8, "Shoe_A", E(heel, t=at(18, 18, 1, 25)))
    item(8, "Shoe_B", [E(heel, t=at(14, 18, .85)), E(heel, t=at(22, 20, .85))])
    for name, rule in (("Brush", None), ("Brush2", {"map": {"#3B88C3": "#EA596E", "#A0041E": "#744EAA"}})):
        item(8, name + "_A", E("1f58c", rule, t=at(18, 18, 1, 20)))
        item(8, name + "_B", [G(at(18, 6, 1.05, -45), E("1f58c", rule)), P("brush_cup", t=at(18, 22, .85))])
    item(8, "Flower_A", E("1f339", t=at(18, 18, 1, -80)))
    item(8, "Flower_B", [G(at(18, 9, .7), E("1f339")), P("bud_vase", t=at(18, 19, .9))])
    item(8, "EyeShadow_A", P("eyeshadow_open"))
    item(8, "EyeShadow_B", P("eyeshadow_closed"))
    item(8, "Chandelier", P("chandelier", {"map": {"#FFCC4D": "#E1E8ED", "#E0A526": "#CCD6DD", "#C1894F": "#99AAB5"}}), rot=-2)
    item(8, "Lamp", P("lamp_table"), rot=5)
    item(8, "Picture1", frame_pic([E("1f339", t=at(18, 18, .8))], w=24, h=28, bg="#FFF1D6", frame="#E0A526", frame_dark="#B8821A"), rot=-9)
    item(8, "Picture2", frame_pic(E("1f305"), frame="#F4ABBA", frame_dark="#EA596E"), rot=-3)
    item(8, "CandlePink", candle("pink"))
    item(8, "CandleWhite", candle("white"))
    item(8, "Powder", P("powder_open"))
    item(8, "Perfume2", P("perfume", {"map": {"#F4ABBA": "#AA8DD8", "#EA596E": "#744EAA"}}))
    item(8, "HairBrushRound", P("hairbrush_round"))
    item(8, "HairBrushFlat", P("hairbrush_flat", {"map": {"#9266CC": "#EA596E", "#AA8DD8": "#F4ABBA"}}))
    item(8, "HairDryer", P("hair_dryer", {"map": {"#C43D5B": "#744EAA", "#EA596E": "#AA8DD8", "#F4ABBA": "#CBB7EC"}}))
    item(8, "HairCurlers", P("hair_curlers"))
    item(8, "HairStraightener", P("hair_straightener"))
    item(8, "Wig1", P("wig1"))
    item(8, "Wig2", P("wig2"))
    item(8, "Comb", P("comb"))
    item(8, "Bracelete", P("bracelet"))
    item(8, "Necklace", P("necklace"))
    item(8, "Tiara", E("1f451", [{"map": {"#FFAC33": "#CCD6DD", "#FFCC4D": "#E1E8ED", "#F4900C": "#99AAB5",
                                          "#DD2E44": "#88C9F9", "#981CEB": "#F4ABBA", "#5C913B": "#BBDDF5"}}]))


# ---------------------------------------------------------------- tools

def build_tools():
    out = os.path.join(SPRITES, "tools")
    sprite(os.path.join(out, "Duster.png"), [P("duster", t=at(18, 18, 1, -30))])
    sprite(os.path.join(out, "Brush.png"), [P("brush")])
    sprite(os.path.join(out, "Sponge.png"), [E("1f9fd"), P("foam", t=at(18, 18, 1))])


ROOMS = {1: room1, 2: room2, 3: room3, 4: room4, 5: room5, 6: room6, 7: room7, 8: room8}


ROT_FILE = os.path.join(os.path.dirname(os.path.dirname(SPRITES)), "docs", "art", "rotations.tsv")


def read_rotations():
    rots = {}
    if os.path.exists(ROT_FILE):
        with open(ROT_FILE) as f:
            for line in f.read().splitlines()[1:]:
                room, name, rot = line.split("\t")
                rots[(int(room), name)] = float(rot)
    return rots


def build(rooms):
    for n in rooms:
        if n in ROOMS:
            ROOMS[n]()
    rots = {k: v for k, v in read_rotations().items() if k[0] not in rooms}
    rots.update({k: v for k, v in ROT.items() if v})
    os.makedirs(os.path.dirname(ROT_FILE), exist_ok=True)
    with open(ROT_FILE, "w") as f:
        f.write("room\tsprite\tshown_at_degrees_ccw\n")
        for (room, name), rot in sorted(rots.items()):
            f.write("%d\t%s\t%g\n" % (room, name, rot))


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
