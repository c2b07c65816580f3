#!/usr/bin/env python3
"""Writes the game's scene and template files from the room layouts and the art.

Run from the repository root after changing a layout, a sprite set or the interface:

    python3 tools/scenes/make_scenes.py

It writes assets/project.json, assets/resources.json, the item templates
assets/Items/Room<n>/<Name>.json (one per item sprite), the tool templates
assets/Prefabs/Tools/*.json, the animator controllers assets/anim/*.json and the
scenes assets/scenes/Intro.json (the start-up scene) and assets/scenes/Room.json. The output is committed; the game never runs this.
The rooms' anchors and picture size come from the room files assets/roomdata/Room<n>.json.

    python3 tools/scenes/make_scenes.py --out DIR

writes the same files under DIR instead (tools/scenes/check_generated.py compares them with the committed ones).
"""
import json
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

def read_game_layout():
    """The room count and physics layers, from the headers the game's code uses too."""
    def header(rel):
        with open(os.path.join(ROOT, "src", rel), encoding="utf-8") as f:
            return f.read()
    count = re.search(r"kRoomCount = (\d+);", header("content/RoomData.h"))
    layers = re.search(r"kPhysicsLayers\{([^}]*)\}", header("state/GameLayout.h"))
    if not count or not layers:
        sys.exit("src/content/RoomData.h or src/state/GameLayout.h: kRoomCount or kPhysicsLayers not found")
    return int(count.group(1)), re.findall(r'"([^"]*)"', layers.group(1))


ROOM_COUNT, PHYSICS_LAYERS = read_game_layout()
ROOMS = range(1, ROOM_COUNT + 1)

# An item sprite's longer side (256 px) is 3 local units, so an item at scale 45
# is 135 canvas units (1.25 world units) tall.
ITEM_PPU = 256.0 / 3.0
SORTING_LAYERS = ["Background", "Default", "HintBG", "HINT", "TOOL", "MOVE", "UI", "PopUp", "Advert"]
FONT = "fonts/Quicksand-Bold"
# The tutorial's hand (sprites/ui/Pointer, 160 x 200 px, drawn from
# assets/art-src/tutorial/Pointer.svg): its size in canvas units and its
# fingertip as the pivot, so the pointer's position is where it points.
POINTER_SIZE = (160, 200)
POINTER_PIVOT = (52 / 160, 1 - 8 / 200)
# Room 1's lessons (the tutorial runs in the first room played): the blanket
# to tap, the candle to carry from the bed to the dresser. The stroke's end
# is moved onto a cobweb when the lesson starts; A1 is one of their corners.
TUTORIAL_ROOM = 1
TUTORIAL_ANCHORS = {"toolLessonEnd": "A1", "tapLessonStart": "A23", "dragLessonStart": "A24", "dragLessonEnd": "E8"}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


# Where write() puts the files: the assets folder, or the folder of --out.
OUT = ASSETS


def set_output_from_args(argv):
    """Honours "--out DIR" in argv (the generators' only option)."""
    global OUT
    if argv[:1] == ["--out"] and len(argv) == 2:
        OUT = os.path.abspath(argv[1])
    elif argv:
        sys.exit(f"usage: {os.path.basename(sys.argv[0])} [--out DIR]")


def write(rel, doc):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- building blocks

def obj(name, components=None, children=None, position=None, active=True, tag=None, layer=None, scale=None, rotation=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]})
    else:
        r.update({"anchorMin": list(anchor), "anchorMax": list(anchor)})
    return r


def image(sprite=None, color=(1, 1, 1, 1), raycast=True, enabled=True, preserve=False):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if not enabled:
        c["enabled"] = False
    if preserve:
        c["preserveAspect"] = True
    return c


def text(value, size=48, color=(1, 1, 1, 1), align="center"):
    return {"type": "Text", "text": value, "font": FONT, "fontSize": size, "color": list(color), "alignment": align}


def button(target, op, arg=None, interactable=True):
    b = {"target": target, "op": op}
    if arg is not None:
        b["arg"] = arg
    return {"type": "Button", "interactable": interactable, "onClick": [b]}


def ui(name, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), comps=(), children=(), active=True,
       stretch=False, tag=None):
    return obj(name, [rect(pos, size, anchor, pivot, stretch)] + list(comps), list(children) or None, active=active, tag=tag)


def round_button(name, icon, target, op, pos, anchor, size=150, extra_children=()):
    return ui(name, pos, (size, size), anchor, comps=[image("sprites/ui/ButtonRound"), button(target, op)],
              children=[ui("Icon", (0, 0), (size * 0.62, size * 0.62), comps=[image(icon, raycast=False)])] + list(extra_children))


def wide_button(name, label, target, op, pos, blue=False, size=(420, 130)):
    return ui(name, pos, size, comps=[image("sprites/ui/ButtonWideBlue" if blue else "sprites/ui/ButtonWide"), button(target, op)],
              children=[ui("Label", (0, 4), (size[0] - 40, size[1] - 30), comps=[text(label, 52)])])


# ---------------------------------------------------------------- animator controllers

def trigger(name):
    return {"name": name, "type": "trigger"}


def controllers():
    """Animator controllers of the room interface (format in src/platform/include/tidy/animator.h)."""
    popup = {
        "parameters": [trigger("tOpen"), trigger("tClose")],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden"}, {"name": "Open", "clip": "Open"}, {"name": "Close", "clip": "Close"}],
        "transitions": [
            {"from": "any", "to": "Open", "conditions": [{"param": "tOpen"}]},
            {"from": "any", "to": "Close", "conditions": [{"param": "tClose"}]},
        ],
        "clips": {
            "Open": {"length": 0.35, "curves": [
                {"path": "AnimationHolder", "property": "scale", "keys": [[0, [0.55, 0.55, 1]], [0.22, [1.06, 1.06, 1]], [0.35, [1, 1, 1]]]},
                {"path": "Dim", "property": "Image.color.a", "keys": [[0, 0], [0.25, 0.55]]}],
                "events": [{"time": 0.35, "op": "MenuOpened"}]},
            "Close": {"length": 0.25, "curves": [
                {"path": "AnimationHolder", "property": "scale", "keys": [[0, [1, 1, 1]], [0.08, [1.05, 1.05, 1]], [0.25, [0.5, 0.5, 1]]]},
                {"path": "Dim", "property": "Image.color.a", "keys": [[0, 0.55], [0.25, 0]]}],
                "events": [{"time": 0.25, "op": "MenuClosed"}]},
        },
    }
    tasks = {
        "parameters": [trigger("tTaskCompleted"), trigger("tAllTasksCompleted")],
        "states": [{"name": "Idle"}, {"name": "Pulse", "clip": "Pulse"}, {"name": "AllDone", "clip": "AllDone", "loop": True}],
        "transitions": [
            {"from": "any", "to": "Pulse", "toSelf": True, "conditions": [{"param": "tTaskCompleted"}]},
            {"from": "any", "to": "AllDone", "conditions": [{"param": "tAllTasksCompleted"}]},
            {"from": "Pulse", "to": "Idle", "exitTime": 1.0},
        ],
        "clips": {
            "Pulse": {"length": 0.3, "curves": [
                {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.12, [1.18, 1.18, 1]], [0.3, [1, 1, 1]]]}]},
            "AllDone": {"length": 0.8, "curves": [
                {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.4, [1.25, 1.25, 1]], [0.8, [1, 1, 1]]]}]},
        },
    }
    dark, red = [0.33, 0.22, 0.3, 1], [0.9, 0.2, 0.25, 1]
    blink = {
        "parameters": [{"name": "bTimerBlink", "type": "bool", "default": False}],
        "states": [{"name": "Normal", "clip": "Normal"}, {"name": "Blink", "clip": "Blink", "loop": True}],
        "transitions": [
            {"from": "Normal", "to": "Blink", "conditions": [{"param": "bTimerBlink", "equals": True}]},
            {"from": "Blink", "to": "Normal", "conditions": [{"param": "bTimerBlink", "equals": False}]},
        ],
        "clips": {
            "Normal": {"length": 0.1, "curves": [{"path": "", "property": "Text.color", "keys": [[0, dark]]},
                                                  {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]]]}]},
            "Blink": {"length": 1.0, "curves": [
                {"path": "", "property": "Text.color", "keys": [[0, red], [0.5, dark], [1.0, red]]},
                {"path": "", "property": "scale", "keys": [[0, [1.15, 1.15, 1]], [0.5, [1, 1, 1]], [1.0, [1.15, 1.15, 1]]]}]},
        },
    }
    more = {
        "parameters": [trigger("tShow"), trigger("tHide")],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden"}, {"name": "Show", "clip": "Show"}, {"name": "Hide", "clip": "Hide"}],
        "transitions": [
            {"from": "any", "to": "Show", "conditions": [{"param": "tShow"}]},
            {"from": "any", "to": "Hide", "conditions": [{"param": "tHide"}]},
        ],
        "clips": {
            "Show": {"length": 0.25, "curves": [
                {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.25, 1]]},
                {"path": "", "property": "CanvasGroup.blocksRaycasts", "keys": [[0, True]]},
                {"path": "", "property": "scale", "keys": [[0, [1, 0.3, 1]], [0.25, [1, 1, 1]]]}]},
            "Hide": {"length": 0.2, "curves": [
                {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 1], [0.2, 0]]},
                {"path": "", "property": "CanvasGroup.blocksRaycasts", "keys": [[0, False]]},
                {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [1, 0.3, 1]]]}]},
        },
    }
    wiggle = lambda prop, a: [[0, 0], [0.1, a], [0.2, -a], [0.3, a], [0.4, -a], [0.5, a], [0.6, 0]]
    tool = {
        "parameters": [trigger("tUpDownClean"), trigger("tLeftRightClean"), trigger("tDusterClean")],
        "states": [{"name": "Idle"}, {"name": "UpDown", "clip": "UpDown"}, {"name": "LeftRight", "clip": "LeftRight"},
                   {"name": "Duster", "clip": "Duster"}],
        "transitions": [
            {"from": "any", "to": "UpDown", "conditions": [{"param": "tUpDownClean"}]},
            {"from": "any", "to": "LeftRight", "conditions": [{"param": "tLeftRightClean"}]},
            {"from": "any", "to": "Duster", "conditions": [{"param": "tDusterClean"}]},
            {"from": "UpDown", "to": "Idle", "exitTime": 1.0},
            {"from": "LeftRight", "to": "Idle", "exitTime": 1.0},
            {"from": "Duster", "to": "Idle", "exitTime": 1.0},
        ],
        "clips": {
            "UpDown": {"length": 0.6, "curves": [{"path": "", "property": "localPosition.y", "keys": wiggle("y", 28)}]},
            "LeftRight": {"length": 0.6, "curves": [{"path": "", "property": "localPosition.x", "keys": wiggle("x", 32)}]},
            "Duster": {"length": 0.6, "curves": [{"path": "", "property": "rotation", "keys": wiggle("r", 22)}]},
        },
    }
    # The tutorial's hand. The code moves and mirrors the pointer object, so the
    # clips only fade it, turn it about the fingertip (its pivot) and press it
    # by shrinking its rectangle towards the fingertip.
    hand, pressed = [POINTER_SIZE[0], POINTER_SIZE[1]], [POINTER_SIZE[0] * 0.86, POINTER_SIZE[1] * 0.86]
    pointer = {
        "parameters": [trigger("tStart"), trigger("tDrag"), trigger("tRelease"), trigger("tFadeOut")],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden", "clip": "Hidden"}, {"name": "Appear", "clip": "Appear"},
                   {"name": "Tap", "clip": "Tap", "loop": True}, {"name": "Drag", "clip": "Drag"},
                   {"name": "Release", "clip": "Release"}, {"name": "FadeOut", "clip": "FadeOut"}],
        "transitions": [
            {"from": "any", "to": "Appear", "conditions": [{"param": "tStart"}]},
            {"from": "any", "to": "Drag", "conditions": [{"param": "tDrag"}]},
            {"from": "any", "to": "Release", "conditions": [{"param": "tRelease"}]},
            {"from": "any", "to": "FadeOut", "conditions": [{"param": "tFadeOut"}]},
            {"from": "Appear", "to": "Tap", "exitTime": 1.0},
            {"from": "Release", "to": "Hidden", "exitTime": 1.0},
            {"from": "FadeOut", "to": "Hidden", "exitTime": 1.0},
        ],
        "clips": {
            "Hidden": {"length": 0.1, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 0]]},
                {"path": "", "property": "rotation", "keys": [[0, 0]]},
                {"path": "", "property": "RectTransform.sizeDelta", "keys": [[0, hand]]}]},
            # pops in a little large, then settles on the target
            "Appear": {"length": 0.3, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 0], [0.2, 1]]},
                {"path": "", "property": "rotation", "keys": [[0, 0]]},
                {"path": "", "property": "RectTransform.sizeDelta",
                 "keys": [[0, [hand[0] * 1.25, hand[1] * 1.25]], [0.3, hand]]}]},
            # taps the target once a second
            "Tap": {"length": 1.0, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 1]]},
                {"path": "", "property": "rotation", "keys": [[0, 0], [0.35, 0], [0.5, -8], [0.65, 0], [1.0, 0]]},
                {"path": "", "property": "RectTransform.sizeDelta",
                 "keys": [[0, hand], [0.35, hand], [0.5, pressed], [0.65, hand], [1.0, hand]]}]},
            # holds the tool or item: leaning in, at full size, so what it
            # carries (a child at its fingertip) keeps its place
            "Drag": {"length": 0.15, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 1]]},
                {"path": "", "property": "rotation", "keys": [[0, 0], [0.15, -10]]},
                {"path": "", "property": "RectTransform.sizeDelta", "keys": [[0, hand]]}]},
            # lets go, straightens up and fades away
            "Release": {"length": 0.5, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 1], [0.15, 1], [0.5, 0]]},
                {"path": "", "property": "rotation", "keys": [[0, -10], [0.15, 0]]},
                {"path": "", "property": "RectTransform.sizeDelta", "keys": [[0, hand]]}]},
            "FadeOut": {"length": 0.5, "curves": [
                {"path": "", "property": "Image.color.a", "keys": [[0, 1], [0.5, 0]]},
                {"path": "", "property": "rotation", "keys": [[0, 0]]},
                {"path": "", "property": "RectTransform.sizeDelta", "keys": [[0, hand]]}]},
        },
    }
    return {"PopUp": popup, "Tasks": tasks, "TimerBlink": blink, "MoreOptions": more, "ToolClean": tool,
            "TutorialPointer": pointer}


# ---------------------------------------------------------------- item templates

def item_templates():
    count = 0
    for n in ROOMS:
        folder = os.path.join(ASSETS, "sprites", "items", f"Room{n}")
        for fn in sorted(os.listdir(folder)):
            if not fn.endswith(".png"):
                continue
            name = fn[:-4]
            w, h = png_size(os.path.join(folder, fn))
            size = [round(w / ITEM_PPU, 4), round(h / ITEM_PPU, 4)]
            write(f"Items/Room{n}/{name}.json", obj(name, [
                {"type": "SpriteRenderer", "sprite": f"sprites/items/Room{n}/{name}", "sortingLayerName": "Default",
                 "sortingOrder": 0},
                {"type": "BoxCollider2D", "size": size},
                {"type": "Item"},
            ]))
            count += 1
    return count


TOOLS = [("Duster", 3, "tDusterClean"), ("Brush", 6, "tLeftRightClean"), ("Sponge", 4, "tUpDownClean")]
TOOL_SLOTS = range(1, len(TOOLS) + 1)


def tool_templates():
    for name, tool_type, _ in TOOLS:
        write(f"Prefabs/Tools/{name}.json", obj(name, [
            rect((0, 0), (150, 150)),
            image(color=(1, 1, 1, 0)),  # an invisible touch area the size of the slot
            {"type": "CleaningTool", "toolType": tool_type},
        ], [
            ui("Motion", (0, 0), (150, 150), comps=[image(f"sprites/tools/{name}", raycast=False, preserve=True),
                                                  {"type": "Animator", "controller": "anim/ToolClean"}]),
        ]))


# ---------------------------------------------------------------- the room scene

def room_file(n):
    with open(os.path.join(ASSETS, "roomdata", f"Room{n}.json")) as f:
        return json.load(f)


def room_size():
    """The room picture's size in canvas units: one scene shows every room, so all rooms share it."""
    sizes = {tuple(room_file(n)["size"]) for n in ROOMS}
    if len(sizes) != 1:
        sys.exit(f"the room files give different sizes {sorted(sizes)}; the room scene has one picture size for all rooms")
    return sizes.pop()


def anchors(n):
    lay = room_file(n)
    return [obj(a, position=(p[0], p[1], 0), tag="ANCHOR") for a, p in sorted(lay["anchors"].items(), key=lambda kv: (kv[0][0], int(kv[0][1:])))]


def room_containers():
    return [obj(f"Room{n}", [rect((0, 0), (0, 0))], anchors(n)) for n in ROOMS]


# The message pop-up's parts, as every screen's pop-up manager names them.
MESSAGE_FIELDS = {
    "messagePopUp": "Canvas/PopUps/PopUpMessage",
    "messageTitle": "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader",
    "messageBody": "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage",
}


def popup(name, title, body_children, active=False, width=900, height=640):
    """A pop-up panel: a dimmed backdrop and an animated body, width by height canvas units."""
    return ui(name, stretch=True, active=active, comps=[
        {"type": "Menu", "BlockAll": "Canvas/BlockAll"},
        {"type": "Animator", "controller": "anim/PopUp"},
    ], children=[
        ui("Dim", stretch=True, comps=[image(color=(0.1, 0.08, 0.15, 0.55))]),
        ui("AnimationHolder", (0, 0), (width, height), children=[
            ui("Body", (0, 0), (width, height), comps=[image("sprites/ui/Panel")], children=[
                ui("HeaderHolder", (0, height // 2 - 20), (700, 140), comps=[image("sprites/ui/PanelHeader", raycast=False)], children=[
                    ui("TextHeader", (0, 8), (620, 100), comps=[text(title, 60)]),
                ]),
                ui("ContentHolder", (0, -20), (width - 100, height - 180), children=list(body_children)),
            ]),
        ]),
    ])


# The settings pop-up's rows, top to bottom: (row name, icon, label, operation of the pop-up's
# behaviours, name of the "off" mark or None, desktop only). A later switch of the game is one
# more row here; the rows share the pop-up's height.
SETTINGS_ROWS = [
    ("Sound", "sprites/ui/IconSoundOn", "Sound", "SoundOnOff", "SoundOnOff", False),
    ("Music", "sprites/ui/IconMusicOn", "Music", "MusicOnOff", "MusicOnOff", False),
    # The label is the current language's own name, which SettingsMenu writes (never translated).
    ("Language", "sprites/ui/IconLanguage", "", "btnLanguageClick", None, False),
    ("Credits", "sprites/ui/IconStar", "Credits", "btnCreditsClick", None, False),
    ("Quit", "sprites/ui/IconClose", "Quit the game", "btnQuitClick", None, True),
]
# The ways of playing (PlayOptionSettings, PlayOptions in the code), in the pop-up's second column;
# the mark names are the code's.
OPTION_ROWS = [
    ("RelaxedMode", "sprites/ui/IconCalm", "Relaxed mode", "RelaxedModeOnOff", "RelaxedModeOnOff", False),
    ("RememberRooms", "sprites/ui/IconLock", "Keep rooms open", "RememberRoomsOnOff", "RememberRoomsOnOff", False),
    ("TapToPlace", "sprites/ui/Pointer", "Tap to place", "TapToPlaceOnOff", "TapToPlaceOnOff", False),
    ("BiggerText", "sprites/ui/IconBiggerText", "Bigger text", "BiggerTextOnOff", "BiggerTextOnOff", False),
    ("ClearCues", "sprites/ui/IconClearCues", "Clear cues", "ClearCuesOnOff", "ClearCuesOnOff", False),
    ("ShowPlaces", "sprites/ui/IconShowPlaces", "Show places", "ShowPlacesOnOff", "ShowPlacesOnOff", False),
]
SETTINGS = "Canvas/PopUps/PopUpSettings"
# Two columns of up to six rows. The rows' centres lie 135 units apart, so that rows grown to a
# phone's 48 dp touch size (133 units of the 1080 on a 390 px tall screen) still do not overlap.
# The rows are wide enough for their labels drawn 1.25 times their size (bigger text). The pop-up
# is as tall as six rows need between its header and the rim at its bottom (81 units of 1000), and
# its header's ribbon stays on a screen 1080 units tall.
SETTINGS_WIDTH = 1660
SETTINGS_HEIGHT = 1000
SETTINGS_ROW_WIDTH = 720
SETTINGS_ROW_HEIGHT = 110
SETTINGS_ROW_STEP = 135
SETTINGS_DARK = (0.35, 0.25, 0.3, 1)


def settings_row(name, icon, label, op, mark, x, y):
    """One row of the settings pop-up: the whole row is the button; the icon sits at its left."""
    icon_children = []
    if mark:
        # Hidden in the file; SoundSettings shows it while the switch is off.
        icon_children.append(ui(mark, (0, 0), (84, 84), comps=[image("sprites/ui/IconOffMark", raycast=False, enabled=False)]))
    w = SETTINGS_ROW_WIDTH
    row = ui("Row" + name, (x, y), (w, SETTINGS_ROW_HEIGHT), comps=[image("sprites/ui/ButtonWideBlue"), button(SETTINGS, op)], children=[
        ui("Icon", (-w / 2 + 70, 4), (76, 76), comps=[image(icon, raycast=False, preserve=True)], children=icon_children),
        ui("Label", (50, 4), (w - 180, 80), comps=[text(label, 44, align="left")]),
    ])
    return row


def settings_popups():
    """The settings pop-up, with its credits list and the confirmation to quit (three pop-ups, the
    first one "PopUpSettings"). SettingsMenu on the pop-up opens and closes them and fills the credits
    from assets/CREDITS.md; SoundSettings beside it works the two switches."""
    step = SETTINGS_ROW_STEP
    top = (max(len(SETTINGS_ROWS), len(OPTION_ROWS)) - 1) * step / 2
    column_x = SETTINGS_ROW_WIDTH / 2 + 20
    # A little up from the middle of the content, so the rows keep as far from the header as from the
    # rim; the top row's grown touch area still stays clear of the Close button's.
    rows_y = 12
    assert rows_y + top + SETTINGS_ROW_HEIGHT / 2 <= (SETTINGS_HEIGHT - 180) / 2, "the rows outgrow the pop-up"
    rows = [settings_row(name, icon, label, op, mark, x, rows_y + top - i * step)
            for column, x in ((SETTINGS_ROWS, -column_x), (OPTION_ROWS, column_x))
            for i, (name, icon, label, op, mark, _) in enumerate(column)]
    close = round_button("BtnClose", "sprites/ui/IconClose", SETTINGS, "btnCloseClick",
                         (SETTINGS_WIDTH / 2 - 110, SETTINGS_HEIGHT / 2 - 20), (0.5, 0.5), size=110)
    settings = popup("PopUpSettings", "Settings", rows + [close], width=SETTINGS_WIDTH, height=SETTINGS_HEIGHT)
    settings["components"] += [
        {"type": "SettingsMenu", "PopUpCredits": "Canvas/PopUps/PopUpCredits", "PopUpQuit": "Canvas/PopUps/PopUpQuit",
         "desktopOnly": [f"{SETTINGS}/AnimationHolder/Body/ContentHolder/Row{name}"
                         for name, *_, desktop in SETTINGS_ROWS if desktop],
         "creditsList": "Canvas/PopUps/PopUpCredits/AnimationHolder/Body/ContentHolder/List/Content",
         "PopUpLanguage": LANGUAGE_POPUP,
         "languageRowLabel": f"{SETTINGS}/AnimationHolder/Body/ContentHolder/RowLanguage/Label",
         "languageLabels": [f"{LANGUAGE_POPUP}/AnimationHolder/Body/ContentHolder/Language_{code}/Label"
                            for code in LANGUAGES]},
        {"type": "SoundSettings",
         **{field: f"{SETTINGS}/AnimationHolder/Body/ContentHolder/Row{name}/Icon/{mark}"
            for field, (name, _, _, _, mark, _) in zip(("soundMark", "musicMark"), SETTINGS_ROWS)}},
        {"type": "PlayOptionSettings",
         "marks": [f"{SETTINGS}/AnimationHolder/Body/ContentHolder/Row{name}/Icon/{mark}" for name, _, _, _, mark, _ in OPTION_ROWS]}]
    holder = "Canvas/PopUps/PopUpCredits/AnimationHolder/Body/ContentHolder/List"
    credits = popup("PopUpCredits", "Credits", [
        # The list ends a little above the Close button, so no line of it runs under the button.
        ui("List", (0, 60), (780, 350), comps=[
            image(color=(1, 1, 1, 0)),  # takes the drags that scroll the list
            {"type": "Mask", "showMaskGraphic": False},
            {"type": "ScrollRect", "content": holder + "/Content", "viewport": holder, "horizontal": False, "vertical": True,
             "movementType": 1, "viewportSize": [780, 350], "contentSize": [780, 350]}],
           children=[ui("Content", (0, 0), (780, 350), comps=[{"type": "DynamicContentSize", "isVertical": True,
                                                                "itemSpacing": 14}])]),
        # Wide enough for "Schließen" in bigger text; its bottom stays above the panel's rim (at -268).
        wide_button("BtnCloseCredits", "Close", SETTINGS, "btnCloseCreditsClick", (0, -190), size=(400, 100)),
    ])
    quit_ = popup("PopUpQuit", "Quit?", message_body("Close Tidy Rooms now? The rooms you opened stay open.") + [
        wide_button("BtnQuitYes", "Quit", SETTINGS, "btnQuitYes", (-190, -150), size=(320, 120)),
        wide_button("BtnQuitNo", "Stay", SETTINGS, "btnQuitNo", (190, -150), blue=True, size=(320, 120)),
    ])
    return [settings, credits, quit_, language_popup()]


# The languages of the list, in the code's order (kLanguages); each button's label is the language's
# own name, which SettingsMenu writes, so the names stay out of the catalogues.
LANGUAGES = ["en", "de", "fr", "es", "hr"]
LANGUAGE_POPUP = "Canvas/PopUps/PopUpLanguage"


def language_popup():
    """The list of languages the settings' language row opens: two columns of buttons 135 units
    apart (the settings rows' spacing), the last place holding the button that closes it."""
    size = (440, 120)
    # The columns stay off the panel's rim (44 of its 1000 at each side).
    places = [(x, y) for x in (-232, 232) for y in (135, 0, -135)]
    buttons = []
    for code, pos in zip(LANGUAGES, places):
        b = wide_button("Language_" + code, "", SETTINGS, "btnChooseLanguage", pos, blue=True, size=size)
        next(c for c in b["components"] if c["type"] == "Button")["onClick"][0]["arg"] = code
        buttons.append(b)
    buttons.append(wide_button("BtnCloseLanguage", "Close", SETTINGS, "btnCloseLanguageClick", places[len(LANGUAGES)],
                               size=size))
    return popup("PopUpLanguage", "Language", buttons, width=1000, height=640)


def message_body(message):
    return [ui("TextBG", (0, 60), (760, 260), children=[
        ui("TextMessage", (0, 0), (740, 240), comps=[text(message, 44, (0.35, 0.25, 0.3, 1))])])]


def room_scene():
    cam = "Main Camera"
    hud_dark = (0.33, 0.22, 0.3, 1)
    size = room_size()
    bg_children = [ui("BG", (0, 0), size, comps=[image("sprites/bg/Room1", raycast=False)])] + room_containers()
    help_children = [ui("BG", (0, 0), size, comps=[image("sprites/bg/Room1", raycast=False)])] + [
        obj(f"Room{n}", [rect((0, 0), (0, 0))], anchors(n)) for n in ROOMS]

    background_canvas = obj("BackgroundCanvas", [{"type": "Canvas", "sortingLayerName": "Background", "sortingOrder": 0}], [
        ui("ImageBG", (0, 0), size, children=bg_children),
        obj("TopLeftBorder", [rect((-700, 420), (0, 0))]),
        ui("GLOW", (0, 0), (230, 230), comps=[image("sprites/ui/Glow", raycast=False, enabled=False), {"type": "Glow"}]),
        ui("Trash", (150, 150), (210, 210), anchor=(0, 0), comps=[image("sprites/ui/Trash", raycast=False, preserve=True),
                                                               {"type": "BoxCollider2D", "size": [210, 210]}]),
    ])
    background_canvas["children"][3]["layer"] = "Trash"

    # Show places: the outlines of the places that take the thing held (PlaceOutlines makes them).
    place_outlines = obj("PlaceOutlines", [{"type": "PlaceOutlines", "glow": "BackgroundCanvas/GLOW"}])

    hint_canvas = obj("HintCanvas", [{"type": "Canvas", "sortingLayerName": "HintBG", "sortingOrder": 0}], [
        ui("HelpImageBG", (0, 0), size, comps=[{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
           children=help_children),
    ])

    slots = []
    for i, (name, _, _) in enumerate(TOOLS):
        k = i + 1
        slots.append(ui(f"ToolSlot{k}", ((k - 2) * 190, 105), (170, 170), anchor=(0.5, 0), children=[
            ui(f"Tool0{k}Mask", (0, 0), (170, 170), comps=[image("sprites/ui/ToolSlot"), {"type": "Mask"}]),
            ui("toolInactive", (0, 0), (170, 170), comps=[image("sprites/ui/ToolInactive", raycast=False, enabled=False)]),
        ]))

    hud = [
        ui("TimeLeft", (190, -75), (300, 110), anchor=(0, 1), comps=[image("sprites/ui/TimerBg", raycast=False)], children=[
            ui("Clock", (-105, 0), (80, 80), comps=[image("sprites/ui/IconClock", raycast=False)]),
            ui("Calm", (-105, 0), (80, 80), active=False, comps=[image("sprites/ui/IconCalm", raycast=False)]),
            ui("TxtTimeLeft", (30, 2), (200, 90), comps=[text("4:45", 58, hud_dark), {"type": "Animator", "controller": "anim/TimerBlink"}]),
        ]),
        ui("Tasks", (0, -75), (320, 110), anchor=(0.5, 1), comps=[image("sprites/ui/CounterBg", raycast=False),
                                                                 {"type": "Animator", "controller": "anim/Tasks"}], children=[
            ui("Check", (-110, 0), (76, 76), comps=[image("sprites/ui/IconCheck", raycast=False)]),
            ui("TxtCompletedTasks", (-42, 2), (100, 90), comps=[text("0", 58, hud_dark, "right")]),
            ui("Slash", (20, 2), (40, 90), comps=[text("/", 58, hud_dark)]),  # the glyph is wider than 30
            ui("TxtAllTasks", (86, 2), (100, 90), comps=[text("24", 58, hud_dark, "left")]),
        ]),
        round_button("BtnHint", "sprites/ui/IconHint", cam, "ShowHint", (-430, -80), (1, 1), extra_children=[
            ui("ImgHintsLeft", (52, 52), (64, 64), comps=[image("sprites/ui/HintBadge3", raycast=False)]),
            # The badge pictures carry the count already; the text stays for the
            # hints to write but is not drawn over them.
            ui("TxtHintsLeft", (52, 52), (64, 64), comps=[text("", 36, (1, 1, 1, 0))]),
        ]),
        round_button("BtnPause", "sprites/ui/IconPause", cam, "btnPauseClick", (-260, -80), (1, 1)),
        ui("BtnMenu", (-90, -80), (150, 150), anchor=(1, 1), comps=[image("sprites/ui/ButtonRound"), button(cam, "btnMenuClick")],
           children=[ui("Icon", (0, 0), (93, 93), comps=[image("sprites/ui/IconMenu", raycast=False)])]),
        # Hangs below the menu button, clear of it, so the button still closes it.
        ui("MoreOptionsMenu", (-90, -510), (170, 690), anchor=(1, 1), active=True,
           comps=[{"type": "Animator", "controller": "anim/MoreOptions"}, {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
           children=[
               round_button("BtnSettings", "sprites/ui/IconSettings", cam, "btnSettingsClick", (0, 255), (0.5, 0.5)),
               round_button("BtnSound", "sprites/ui/IconSoundOn", cam, "btnSoundClick", (0, 85), (0.5, 0.5)),
               round_button("BtnMoreApps", "sprites/ui/IconMoreGames", cam, "btnMoreAppsClick", (0, -85), (0.5, 0.5)),
               round_button("BtnHome", "sprites/ui/IconHome", cam, "btnHomeClick", (0, -255), (0.5, 0.5)),
           ]),
    ]

    particles = obj("ParticlesController", [{"type": "ParticlesController", "PS1": "Canvas/ParticlesController/PS1",
                                             "PS2": "Canvas/ParticlesController/PS2", "PS3": "Canvas/ParticlesController/PS3"}],
                    [obj(f"PS{i}", [{"type": "ParticleSystem", "sprite": "sprites/ui/Sparkle", "playOnAwake": False,
                                     "looping": True, "duration": 1.0, "startLifetime": 0.45, "startSpeed": 0.6,
                                     "startSize": 0.32, "emissionRate": 60, "gravity": 0, "simulationSpace": 1,
                                     "sortingLayerName": "UI", "sortingOrder": 50, "maxParticles": 80,
                                     "startColor": [1, 0.93, 0.55, 1]}]) for i in (1, 2, 3)])

    popups = ui("PopUps", stretch=True, children=[
        popup("PopUpPause", "Paused", [wide_button("BtnResume", "Resume", cam, "btnResumeGameClick", (0, 60)),
                                       wide_button("BtnHomePause", "Map", cam, "btnHomeClick", (0, -110), blue=True)]),
        popup("PopUpLevelCompleted", "Room tidy!", [
            ui("Stars", (0, 120), (420, 130), children=[
                ui(f"Star{i}", ((i - 2) * 140, 0 if i != 2 else 20), (120, 120), comps=[image("sprites/ui/IconStar", raycast=False)])
                for i in (1, 2, 3)]),
            wide_button("BtnNext", "Next room", cam, "btnNextLevelClick", (0, -40)),
            # their bottoms stay above the panel's rim (at -268)
            round_button("BtnReplay", "sprites/ui/IconReplay", cam, "btnReplayClick", (-140, -180), (0.5, 0.5), size=130),
            round_button("BtnHomeDone", "sprites/ui/IconHome", cam, "btnHomeClick", (140, -180), (0.5, 0.5), size=130)]),
        popup("PopUpWIN", "All rooms tidy!", message_body("You cleaned every room. Wonderful!") + [
            round_button("BtnReplay", "sprites/ui/IconReplay", cam, "btnReplayClick", (-140, -170), (0.5, 0.5), size=130),
            round_button("BtnHomeWin", "sprites/ui/IconHome", cam, "btnHomeClick", (140, -170), (0.5, 0.5), size=130)]),
        # The lower button's bottom stays above the panel's rim (at -268).
        popup("PopUpLevelFailed", "Time is up", message_body("The room is still messy.") + [
            wide_button("BtnRetry", "Try again", cam, "btnReplayClick", (0, -68), size=(420, 120)),
            wide_button("BtnHomeFailed", "Map", cam, "btnHomeClick", (0, -196), blue=True, size=(300, 100))]),
        popup("PopUpWatchVideoForTime", "More time?", message_body("Watch a video for 60 more seconds?") + [
            wide_button("BtnWatch", "Watch", cam, "btnWatchVideoTime", (0, -68), size=(420, 120)),
            # as wide as the other: "No, thanks" does not fit on one line of a short button; its bottom
            # stays above the panel's rim (at -268)
            wide_button("BtnNoThanks", "No, thanks", cam, "btnTimeNoThanksClick", (0, -196), blue=True, size=(420, 100))]),
        popup("PopUpCrossPromotion", "More games", message_body("More cosy games are on their way.") + [
            wide_button("BtnCloseMore", "Close", cam, "btnCloseMoreAppsClick", (0, -150))]),
        popup("PopUpMessage", "Message", message_body("") + [
            wide_button("BtnOk", "OK", cam, "btnClosePopUpVideoNotAvailable", (0, -150))]),
        *settings_popups(),
    ])

    canvas = obj("Canvas", [{"type": "Canvas", "sortingLayerName": "UI", "sortingOrder": 0},
                            dict({"type": "MenuManager", "disabledObjects": []}, **MESSAGE_FIELDS)], [
        ui("Hud", stretch=True, children=hud),
        ui("ToolTray", (0, 0), (0, 0), anchor=(0.5, 0), children=slots),
        ui("ActiveTool", (0, 0), (0, 0)),
        # Above the tools, so the hand carries the duster over the room.
        ui("Tutorial", stretch=True, children=[
            ui("Pointer", (0, 0), POINTER_SIZE, pivot=POINTER_PIVOT, active=False, comps=[
                image("sprites/ui/Pointer", color=(1, 1, 1, 0), raycast=False),
                {"type": "Animator", "controller": "anim/TutorialPointer"}]),
        ]),
        particles,
        popups,
        ui("BlockAll", stretch=True, comps=[{"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                                            image(color=(0, 0, 0, 0))]),
    ])

    # entry 0: the hint button once the free hints are used up, offering a video
    hints = ["sprites/ui/IconVideo", "sprites/ui/HintBadge1", "sprites/ui/HintBadge2", "sprites/ui/HintBadge3"]
    camera = obj(cam, [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.96, 0.93, 0.88, 1]},
        # One behaviour per concern of the room; buttons and the back key name
        # operations on this object, and each arrives at the one that does it.
        {"type": "RoomScene", "HintBg": "HintCanvas/HelpImageBG", "LevelBg": "BackgroundCanvas/ImageBG/BG",
         "txtAllTasks": "Canvas/Hud/Tasks/TxtAllTasks", "hintPicture": "HintCanvas/HelpImageBG/BG",
         "topLeftBorder": "BackgroundCanvas/TopLeftBorder", "glow": "BackgroundCanvas/GLOW", "trash": "BackgroundCanvas/Trash", "activeTool": "Canvas/ActiveTool",
         "toolSlots": [f"Canvas/ToolTray/ToolSlot{k}/Tool0{k}Mask" for k in TOOL_SLOTS],
         "toolSpentMarks": [f"Canvas/ToolTray/ToolSlot{k}/toolInactive" for k in TOOL_SLOTS]},
        {"type": "TaskProgress", "PopUpLevelCompleted": "Canvas/PopUps/PopUpLevelCompleted",
         "PopUpWIN": "Canvas/PopUps/PopUpWIN",
         "nextLevelButton": "Canvas/PopUps/PopUpLevelCompleted/AnimationHolder/Body/ContentHolder/BtnNext", "menuManager": "Canvas", "BlockAll": "Canvas/BlockAll",
         "animTasks": "Canvas/Hud/Tasks", "txtCompletedTasks": "Canvas/Hud/Tasks/TxtCompletedTasks",
         "psController": "Canvas/ParticlesController"},
        {"type": "GameTimer", "txtTimeLeft": "Canvas/Hud/TimeLeft/TxtTimeLeft", "clockIcon": "Canvas/Hud/TimeLeft/Clock",
         "calmIcon": "Canvas/Hud/TimeLeft/Calm"},
        {"type": "ExtraTime", "PopUpLevelFailed": "Canvas/PopUps/PopUpLevelFailed",
         "PopUpWatchVideoForTime": "Canvas/PopUps/PopUpWatchVideoForTime", "menuManager": "Canvas",
         "BlockAll": "Canvas/BlockAll"},
        {"type": "VideoRequests", "menuManager": "Canvas", "PopUpVideoNotAvailable": "Canvas/PopUps/PopUpMessage"},
        {"type": "Hints", "HintBg": "HintCanvas/HelpImageBG", "BlockAll": "Canvas/BlockAll",
         "btnHintsLeft": "Canvas/Hud/BtnHint", "hintButtonIcon": "Canvas/Hud/BtnHint/Icon", "imgHintsLeft": "Canvas/Hud/BtnHint/ImgHintsLeft",
         "txtHintsLeft": "Canvas/Hud/BtnHint/TxtHintsLeft", "hintsLeft": hints, "imgHintsLeftOff": "sprites/ui/IconHintOff"},
        {"type": "PauseMenu", "PopUpPause": "Canvas/PopUps/PopUpPause",
         "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion", "PopUpSettings": SETTINGS, "menuManager": "Canvas",
         "BlockAll": "Canvas/BlockAll", "SoundOn": "sprites/ui/IconSoundOn", "SoundOff": "sprites/ui/IconSoundOff",
         "BtnSoundIcon": "Canvas/Hud/MoreOptionsMenu/BtnSound/Icon", "BtnMenuBG": "Canvas/Hud/BtnMenu",
         "animMoreOptionsMenu": "Canvas/Hud/MoreOptionsMenu"},
        dict({"type": "Tutorial", "enabled": False, "animPointer": "Canvas/Tutorial/Pointer", "btnHints": "Canvas/Hud/BtnHint",
              "toolLessonStart": "Canvas/ToolTray/ToolSlot1", "toolLessonSlot": "Canvas/ToolTray/ToolSlot1/Tool01Mask",
              "hintLessonStart": "Canvas/Hud/BtnHint"},
             **{field: f"BackgroundCanvas/ImageBG/Room{TUTORIAL_ROOM}/{a}" for field, a in TUTORIAL_ANCHORS.items()}),
    ], position=(0, 0, -10), tag="MainCamera")

    return {"objects": [camera, background_canvas, hint_canvas, canvas, place_outlines]}


# The sound manager's sources: (field and child name, clip, volume, loop).
# Volumes balance the mix as heard: the music (mastered with 12 dB of headroom)
# plays at full volume, about 9 dB under the effects' level while they sound,
# so it carries on a phone's speaker without covering them (MixLevelsTest).
SOUNDS = [
    ("buttonClick", "ButtonClick", 0.8, False),
    ("menuMusic", "MenuMusic", 1.0, True),
    ("gameplayMusic", "GameplayMusic", 1.0, True),
    ("toolClick", "ToolClick", 0.8, False),
    ("taskCompleted", "TaskCompleted", 0.9, False),
    ("error", "Error", 0.8, False),
    ("timeCountdown", "TimeCountdown", 0.9, False),
    ("levelCleared", "LevelCleared", 1.0, False),
    ("levelFailed", "LevelFailed", 1.0, False),
    ("popup", "PopUp", 0.7, False),
]


def intro_scene():
    """The start-up scene: the objects that live for the whole run, then on to the next screen."""
    sound_children = [obj(clip, [{"type": "AudioSource", "clip": f"sounds/{clip}", "volume": volume, "loop": loop,
                                  "playOnAwake": False}]) for _, clip, volume, loop in SOUNDS]
    sound_fields = {field: f"SoundManager/{clip}" for field, clip, _, _ in SOUNDS}
    return {"objects": [
        obj("SoundManager", [dict({"type": "SoundManager"}, **sound_fields)], sound_children),
        obj("AdsManager", [{"type": "AdsManager"}]),
        obj("EscapeButtonManager", [{"type": "EscapeButtonManager"}]),
        obj("GlobalVariables", [{"type": "GlobalVariables"}]),
        obj("QuitTimeStamp", [{"type": "QuitTimeStamp"}]),
        obj("IntroLoading", [{"type": "IntroLoading"}]),
        frame_rate_overlay(),
    ]}


def frame_rate_overlay():
    """F3 and Ctrl+Q on every screen; the frame-rate counter on a canvas of its own, above even the adverts."""
    counter = ui("FPS", (24, -16), (320, 60), anchor=(0, 1), pivot=(0, 1), active=False, comps=[
        dict(text("", 34, (0, 1, 0, 1), "upperLeft"), font="fonts/DejaVuSans"), {"type": "FrameRateCounter"}])
    return obj("DesktopKeys", [{"type": "Canvas", "sortingLayerName": "Advert", "sortingOrder": 32100},
                               {"type": "DesktopKeys", "frameRate": "DesktopKeys/FPS"}], [counter])


def main():
    set_output_from_args(sys.argv[1:])
    write("project.json", {"sortingLayers": SORTING_LAYERS, "physicsLayers": PHYSICS_LAYERS})
    write("resources.json", {
        "aliases": {"BGCompressed/": "sprites/bg/"},
        "pixelsPerUnit": {"sprites/items/": ITEM_PPU, "sprites/tools/": 100, "sprites/ui/": 100, "sprites/bg/": 100},
    })
    n = item_templates()
    tool_templates()
    for name, doc in controllers().items():
        write(f"anim/{name}.json", doc)
    write("scenes/Room.json", room_scene())
    write("scenes/Intro.json", intro_scene())
    print(f"wrote {n} item templates, 3 tool templates and the Intro and Room scenes")


if __name__ == "__main__":
    main()
