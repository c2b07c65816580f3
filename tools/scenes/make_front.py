#!/usr/bin/env python3
"""Writes the screens around the rooms: the splash screen, the home screen and the room map.

Run from the repository root after changing their layout:

    python3 tools/scenes/make_front.py

It writes assets/scenes/Splash.json, assets/scenes/Home.json, assets/scenes/Map.json, the
press-highlight animator assets/anim/ButtonPress.json and the daily reward calendar's animators
assets/anim/DailyReward.json and assets/anim/DailyRewardDay.json. The building blocks (objects, rectangles,
images, texts, buttons, pop-up panels) are the room generator's, so every screen shares one look.
The output is committed; the game never runs this. "--out DIR" writes the same files under DIR instead.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_scenes import (MESSAGE_FIELDS, ROOMS, SETTINGS, button, image, message_body, obj, popup, round_button, set_output_from_args,  # noqa: E402
                         settings_popups, text, trigger, ui, wide_button, write)

CAM = "Main Camera"
DARK = (0.33, 0.22, 0.3, 1)
CREAM = (0.98, 0.95, 0.9, 1)
# A placeholder of our own until the store listing exists; only http(s) addresses are opened.
RATE_URL = "https://example.com/tidy-rooms/rate"


def press_controller():
    """Pressed look while a finger is on a button (PressHighlightButton), and a small bounce when it slides off."""
    scale = lambda keys: [{"path": "", "property": "scale", "keys": keys}]
    return {
        "parameters": [{"name": "bPointerIn", "type": "bool", "default": False}, trigger("Highlighted")],
        "defaultState": "Normal",
        "states": [{"name": "Normal", "clip": "Normal"}, {"name": "Pressed", "clip": "Pressed"},
                   {"name": "Highlighted", "clip": "Highlighted"}],
        "transitions": [
            {"from": "any", "to": "Highlighted", "conditions": [{"param": "Highlighted"}]},
            {"from": "Normal", "to": "Pressed", "conditions": [{"param": "bPointerIn", "equals": True}]},
            {"from": "Pressed", "to": "Normal", "conditions": [{"param": "bPointerIn", "equals": False}]},
            {"from": "Highlighted", "to": "Normal", "exitTime": 1.0},
        ],
        "clips": {
            "Normal": {"length": 0.1, "curves": scale([[0, [1, 1, 1]]])},
            "Pressed": {"length": 0.08, "curves": scale([[0, [1, 1, 1]], [0.08, [0.92, 0.92, 1]]])},
            "Highlighted": {"length": 0.18, "curves": scale([[0, [0.92, 0.92, 1]], [0.1, [1.04, 1.04, 1]], [0.18, [1, 1, 1]]])},
        },
    }


def pressable(node, change_interactable=True):
    """Adds the press highlight to a button made by the room generator's helpers."""
    node["components"] += [{"type": "Animator", "controller": "anim/ButtonPress"},
                           {"type": "PressHighlightButton", "changeInteractable": change_interactable}]
    return node


def camera(controller, colour=(0.96, 0.93, 0.88, 1)):
    return obj(CAM, [{"type": "Camera", "orthographicSize": 5, "backgroundColor": list(colour)}, controller],
               position=(0, 0, -10), tag="MainCamera")


def background():
    return ui("Bg", stretch=True, comps=[image("sprites/ui/HomeBg", raycast=False)])


def blocker():
    # Last child of the canvas, so that it lies over the pop-ups; off until a pop-up moves.
    return ui("BlockAll", stretch=True, comps=[{"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                                                image(color=(0, 0, 0, 0))])


def set_arg(node, arg):
    """Gives a helper-made button's one binding its argument."""
    next(c for c in node["components"] if c["type"] == "Button")["onClick"][0]["arg"] = arg
    return node


def message_popup():
    return popup("PopUpMessage", "Message", message_body("") + [
        set_arg(pressable(wide_button("BtnOk", "OK", "Canvas", "ClosePopUpMenu", (0, -150))), "PopUpMessage")])


def cross_promotion():
    return popup("PopUpCrossPromotion", "More games", message_body("More cosy games are on their way.") + [
        set_arg(pressable(wide_button("BtnCloseMore", "Close", "Canvas", "ClosePopUpMenu", (0, -150))), "PopUpCrossPromotion")])


# ---------------------------------------------------------------- splash

def splash_scene():
    canvas = obj("Canvas", [{"type": "Canvas", "sortingLayerName": "UI", "sortingOrder": 0}], [
        background(),
        ui("Logo", (0, 120), (900, 300), comps=[image("sprites/ui/Logo", raycast=False, preserve=True)]),
        ui("ProgressFrame", (0, -230), (640, 64), comps=[image("sprites/ui/ProgressBar", raycast=False)], children=[
            ui("ProgressBar", (0, 0), (600, 40), comps=[dict(image("sprites/ui/ProgressFill", raycast=False),
                                                            fillAmount=0, fillMethod=0, fillOrigin=0)]),
        ]),
        ui("TxtLoading", (0, -310), (600, 70), comps=[text("Loading...", 44, DARK)]),
    ])
    return {"objects": [camera({"type": "SplashScene", "progressBar": "Canvas/ProgressFrame/ProgressBar"}), canvas]}


# ---------------------------------------------------------------- home

def rate_popup():
    stars = [ui(f"StarBG{i}", ((i - 3) * 150, 0), (130, 130),
                comps=[image("sprites/ui/IconStarEmpty"), button("Canvas/PopUps/PopUpRate", "RateClicked", i)],
                children=[ui(f"Star{i}", (0, 0), (130, 130), comps=[image("sprites/ui/IconStar", raycast=False, enabled=False)])])
             for i in range(1, 6)]
    node = popup("PopUpRate", "Rate the game", [
        ui("TextBG", (0, 140), (760, 140), children=[
            ui("TextMessage", (0, 0), (740, 130), comps=[text("Enjoying Tidy Rooms? Tell us with a few stars!", 44, DARK)])]),
        ui("StarsHolder", (0, 0), (760, 140), children=stars),
        pressable(wide_button("BtnNoThanks", "No, thanks", "Canvas/PopUps/PopUpRate", "NoThanks", (0, -160), blue=True,
                              size=(420, 110))),
    ], active=True)  # found by the pop-up manager while active, then hidden by it
    node["components"].append({"type": "Rate", "rateUrlAndroid": RATE_URL, "menuManager": "Canvas", "stars": [
        f"Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG{i}/Star{i}" for i in range(1, 6)]})
    return node


HELP = "Canvas/PopUps/PopUpHelp"
HELP_PAGES = HELP + "/AnimationHolder/Body/ContentHolder/Pages"
# One page of the carousel, canvas units. Its line has room for three lines of text drawn 1.25
# times its size, for players who ask for bigger text.
PAGE = (760, 420)
# Wide enough for the arrows beside the pages, tall enough for "Got it" under the dots, all off the
# panel's rim.
HELP_SIZE = (1100, 810)
INK = (0.33, 0.22, 0.3, 0.85)


def pic(name, sprite, pos, size, rotation=None, color=(1, 1, 1, 1)):
    """A picture of the page, from one of the game's own sprites."""
    node = ui(name, pos, size, comps=[image(sprite, color=color, raycast=False, preserve=True)])
    if rotation is not None:
        node["rotation"] = rotation
    return node


def arrow(pos):
    return pic("Arrow", "sprites/ui/IconArrowRight", pos, (80, 80), color=INK)


# One page per thing a player does: (picture pieces, one short line).
HELP_CONTENT = [
    ([pic("Sock", "sprites/items/Room1/Sock1", (-190, 40), (150, 150)), arrow((-20, 40)),
      pic("Drawer", "sprites/items/Room1/Drawer", (170, 40), (220, 200))],
     "Drag each thing to the place where it belongs."),
    ([pic("Banana", "sprites/items/Room3/BananaBad", (-230, 60), (120, 120)),
      pic("Paper", "sprites/items/Room3/CrumpledPaper", (-110, 10), (110, 110)), arrow((30, 40)),
      pic("Bin", "sprites/ui/Trash", (190, 40), (190, 190))],
     "Throw the rubbish in the bin."),
    ([pic("Picture", "sprites/items/Room1/Picture1", (-200, 40), (150, 150), rotation=14),
      pic("Door", "sprites/items/Room3/Door_A", (0, 40), (150, 190)),
      pic("Lid", "sprites/items/Room3/BreadBoxLid_A", (200, 40), (160, 150)),
      pic("Finger", "sprites/ui/Pointer", (-150, -20), (80, 100))],
     "Tap to straighten crooked pictures and to close doors and lids."),
    # Each tool beside the dirt it wipes, in the order the line names them.
    ([pic("Duster", "sprites/tools/Duster", (-290, 55), (110, 110)), pic("Cobweb", "sprites/items/Room1/Cobweb", (-185, 25), (95, 95)),
      pic("Brush", "sprites/tools/Brush", (-45, 55), (110, 110)), pic("Dirt", "sprites/items/Room1/Dirt", (60, 25), (95, 95)),
      pic("Sponge", "sprites/tools/Sponge", (195, 55), (110, 110)), pic("Stain", "sprites/items/Room1/Stain", (300, 25), (95, 95))],
     "Wipe dirt away with the right tool: duster, brush or sponge."),
    ([ui("Hint", (0, 40), (170, 170), comps=[image("sprites/ui/ButtonRound", raycast=False)], children=[
        pic("Icon", "sprites/ui/IconHint", (0, 0), (105, 105)), pic("Badge", "sprites/ui/HintBadge3", (58, 58), (70, 70))])],
     "Stuck? The hint button shows what is still to do."),
    ([ui("Clock", (0, 40), (330, 120), comps=[image("sprites/ui/TimerBg", raycast=False)], children=[
        pic("Icon", "sprites/ui/IconClock", (-115, 0), (88, 88)),
        ui("Time", (35, 2), (210, 100), comps=[text("2:41", 64, DARK)])])],
     "Tidy the room before the clock runs out!"),
]


def help_page(i, pieces, line):
    return ui(f"Page{i}", (0, 0), PAGE, comps=[image(color=(1, 1, 1, 0.45), raycast=False)], children=[
        ui("Picture", (0, 75), (PAGE[0], 220), children=pieces),
        ui("Line", (0, -115), (PAGE[0] - 40, 180), comps=[dict(text(line, 38, DARK), balancedLines=True)]),
    ])


def page_dots(count, carousel, pos):
    """One dot per page under the carousel; the current page's is dark (PageDots)."""
    gap = 36
    return ui("PageDots", pos, (gap * count, 24), comps=[{"type": "PageDots", "carousel": carousel}], children=[
        ui(f"Dot{i + 1}", (gap * (i - (count - 1) / 2), 0), (18, 18),
           comps=[image("sprites/ui/PageDot", color=INK, raycast=False)]) for i in range(count)])


def help_popup():
    """How to play, as a carousel: swipe, or the arrows, one page at a time."""
    content = HELP_PAGES + "/Content"
    pages = ui("Pages", (0, 40), PAGE, comps=[
        image(color=(1, 1, 1, 0)),  # takes the swipes
        {"type": "Mask", "showMaskGraphic": False},
        {"type": "ScrollRect", "content": content, "viewport": HELP_PAGES, "horizontal": True, "vertical": False,
         "movementType": 1, "inertia": True, "decelerationRate": 0.135},
    ], children=[ui("Content", (0, 0), PAGE, comps=[
        {"type": "GridLayoutGroup", "cellSize": list(PAGE), "spacing": [40, 0]},
        {"type": "ScrollRectSnapController", "lerpingSpeed": 0.25, "focusedElementScale": 1.0,
         "unfocusedElementsScale": 0.8, "horizontalList": True,
         "backwardButton": HELP + "/AnimationHolder/Body/ContentHolder/BtnBackward",
         "forwardButton": HELP + "/AnimationHolder/Body/ContentHolder/BtnForward"},
    ], children=[help_page(i + 1, pieces, line) for i, (pieces, line) in enumerate(HELP_CONTENT)])])
    return popup("PopUpHelp", "How to play", [
        pages,
        pressable(round_button("BtnBackward", "sprites/ui/IconArrowLeft", content, "BackwardButtonPressed", (-440, 40), (0.5, 0.5),
                               size=110), change_interactable=False),
        pressable(round_button("BtnForward", "sprites/ui/IconArrowRight", content, "ForwardButtonPressed", (440, 40), (0.5, 0.5),
                               size=110), change_interactable=False),
        page_dots(len(HELP_CONTENT), content, (0, -192)),
        pressable(wide_button("BtnCloseHelp", "Got it", CAM, "btnCloseHelpClick", (0, -265), size=(340, 100))),
    ], width=HELP_SIZE[0], height=HELP_SIZE[1])


def home_scene():
    controller = {"type": "HomeScene", "SoundOn": "sprites/ui/IconSoundOn", "SoundOff": "sprites/ui/IconSoundOff",
                  "BtnSoundIcon": "Canvas/BtnSound/Icon", "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion",
                  "PopUpHelp": "Canvas/PopUps/PopUpHelp", "PopUpSettings": SETTINGS, "menuManager": "Canvas",
                  "BlockAll": "Canvas/BlockAll"}
    play = pressable(round_button("BtnPlay", "sprites/ui/IconPlay", CAM, "btnPlayClick", (0, -170), (0.5, 0.5), size=300))
    # The pop-up manager keeps the run's "play was pressed" flag.
    next(c for c in play["components"] if c["type"] == "Button")["onClick"].append({"target": "Canvas", "op": "PlayButtonClicked"})
    canvas = obj("Canvas", [{"type": "Canvas", "sortingLayerName": "UI", "sortingOrder": 0},
                            dict({"type": "MenuManager", "disabledObjects": ["Canvas/PopUps/PopUpRate"],
                                  "ratePopUp": "Canvas/PopUps/PopUpRate"}, **MESSAGE_FIELDS)], [
        background(),
        ui("Logo", (0, 200), (1050, 350), comps=[image("sprites/ui/Logo", raycast=False, preserve=True)]),
        play,
        pressable(round_button("BtnSound", "sprites/ui/IconSoundOn", CAM, "btnSoundClick", (-100, -100), (1, 1))),
        pressable(round_button("BtnSettings", "sprites/ui/IconSettings", CAM, "btnSettingsClick", (-270, -100), (1, 1))),
        pressable(round_button("BtnHelp", "sprites/ui/IconHint", CAM, "btnHelpClick", (100, 100), (0, 0))),
        pressable(round_button("BtnMoreGames", "sprites/ui/IconMoreGames", CAM, "btnMoreGamesClick", (-100, 100), (1, 0))),
        ui("PopUps", stretch=True, children=[help_popup(), cross_promotion(), message_popup(), rate_popup(),
                                             *settings_popups()]),
        *daily_reward_panel(),
        blocker(),
    ])
    return {"objects": [camera(controller), canvas]}


# ---------------------------------------------------------------- daily reward calendar

DAILY_AMOUNTS = [100, 200, 300, 400, 500, 1000]  # days 1 to 6, as DailyRewards counts them
DAILY_OFF_Y = 1150   # the panel's body waits this far above its place
DAILY_DIM = 0.55


def daily_controller():
    """The calendar panel: slides down onto the screen, and away again, switching itself off at the end."""
    slide = lambda keys: {"path": "AnimationHolder", "property": "RectTransform.anchoredPosition.y", "keys": keys}
    dim = lambda keys: {"path": "Dim", "property": "Image.color.a", "keys": keys}
    return {
        "parameters": [],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden"}, {"name": "DailyRewardArrival", "clip": "Arrival"},
                   {"name": "DailyRewardDeparting", "clip": "Departing"}],
        "transitions": [],
        "clips": {
            "Arrival": {"length": 0.5, "curves": [
                slide([[0, DAILY_OFF_Y], [0.38, -24], [0.5, 0]]),
                dim([[0, 0], [0.3, DAILY_DIM]])]},
            # Off the screen, then switched off: a departed panel takes no touches. The switch-off key
            # lies before the clip's end, which a key time read as a float may never quite reach.
            "Departing": {"length": 0.4, "curves": [
                slide([[0, 0], [0.1, -30], [0.35, DAILY_OFF_Y]]),
                dim([[0, DAILY_DIM], [0.35, 0]]),
                {"path": "", "property": "active", "keys": [[0, True], [0.38, False]]}]},
        },
    }


def daily_day_controller():
    """A day slot: still, or bouncing gently while it is today's."""
    return {
        "parameters": [],
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "DailyRewardDay", "clip": "Bounce", "loop": True}],
        "transitions": [],
        "clips": {"Bounce": {"length": 0.9, "curves": [
            {"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [0.2, [1.12, 1.12, 1]], [0.45, [0.97, 0.97, 1]],
                                                        [0.6, [1.04, 1.04, 1]], [0.9, [1, 1, 1]]]}]}},
    }


def daily_reward_panel():
    """The calendar "DailyReward": switched off in the file; DailyRewards (beside it) brings it in on a new day."""
    calendar = "Canvas/DailyRewards"
    # A day's card: its texts keep clear of the card's rim also in bigger text and while the card of
    # the day reached bounces; a day already collected shows a check mark over its coin.
    days = [ui(f"Day{d}", ((d - 3.5) * 200, 0), (180, 260),
               comps=[image("sprites/ui/Panel", raycast=False), {"type": "Animator", "controller": "anim/DailyRewardDay"}],
               children=[
                   ui("Label", (0, 80), (156, 50), comps=[text(f"Day {d}", 34, DARK)]),
                   # Dimmed until it is the day reached.
                   ui("Image", (0, 8), (96, 96), comps=[image("sprites/ui/Coin", raycast=False, preserve=True,
                                                              color=(1, 1, 1, 0.35))]),
                   ui("Collected", (34, -22), (64, 64), active=False,
                      comps=[image("sprites/ui/Checkmark", raycast=False, preserve=True)]),
                   ui("Amount", (0, -70), (150, 50), comps=[text(str(DAILY_AMOUNTS[d - 1]), 40, DARK)]),
               ]) for d in range(1, 7)]
    collect = pressable(wide_button("BtnCollect", "Collect", calendar, "Collect", (0, -290)))
    sixth = pressable(wide_button("BtnTakeSixth", "Take 1000", calendar, "TakeSixthReward", (0, -290)))
    next(c for c in sixth["components"] if c["type"] == "Button")["onClick"].append({"target": calendar, "op": "HideAfterSixthDay"})
    sixth["active"] = False  # shown instead of Collect on day 6
    body = ui("Body", (0, 0), (1340, 800), comps=[image("sprites/ui/Panel")], children=[
        ui("HeaderHolder", (0, 380), (760, 140), comps=[image("sprites/ui/PanelHeader", raycast=False)], children=[
            ui("TextHeader", (0, 8), (680, 100), comps=[text("Daily reward", 60)])]),
        ui("TextMessage", (0, 240), (1100, 70), comps=[text("Come back every day for a bigger reward!", 40, DARK)]),
        ui("Days", (0, 60), (1240, 260), children=days),
        ui("CoinsHolder", (0, -140), (520, 120), children=[
            ui("AnimationHolder", (0, 0), (520, 120), comps=[image("sprites/ui/CounterBg", raycast=False)], children=[
                ui("Coin", (-170, 0), (96, 96), comps=[image("sprites/ui/Coin", raycast=False, preserve=True)]),
                ui("Text", (40, 0), (320, 100), comps=[text("0", 60, DARK)]),
            ])]),
        collect,
        sixth,
    ])
    panel = ui("DailyReward", stretch=True, active=False, comps=[{"type": "Animator", "controller": "anim/DailyReward"}],
               children=[
                   # Takes every touch while the calendar is up, so the screen behind waits for Collect.
                   ui("Dim", stretch=True, comps=[image(color=(0.1, 0.08, 0.15, 0))]),
                   ui("AnimationHolder", (0, DAILY_OFF_Y), (1340, 800), children=[body]),
               ])
    body_path = "Canvas/DailyReward/AnimationHolder/Body"
    day_path = lambda d: f"{body_path}/Days/Day{d}"
    parts = {"type": "DailyRewards", "panel": "Canvas/DailyReward",
             "moneyText": f"{body_path}/CoinsHolder/AnimationHolder/Text",
             "days": [day_path(d) for d in range(1, 7)], "dayCoins": [f"{day_path(d)}/Image" for d in range(1, 7)],
             "collectedMarks": [f"{day_path(d)}/Collected" for d in range(1, 7)],
             "collectButton": f"{body_path}/BtnCollect", "sixthButton": f"{body_path}/BtnTakeSixth"}
    holder = ui("DailyRewards", (0, 0), (0, 0), comps=[parts])
    return [panel, holder]


# ---------------------------------------------------------------- map

CARD = (360, 340)


def room_card(n):
    stars = [ui(f"Star{s}", ((s - 2) * 60, 0 if s != 2 else 8), (54, 54),
                comps=[image("sprites/ui/IconStarEmpty", raycast=False)]) for s in (1, 2, 3)]
    # The card's label stays above the panel's rim (at -142 of its 340), also in bigger text.
    path = f"Canvas/Rooms/ButtonPlayRoom{n}"
    parts = {"type": "RoomCard", "lock": f"{path}/Lock", "lockIcon": f"{path}/Lock/Icon",
             "stars": [f"{path}/Stars/Star{s}" for s in (1, 2, 3)]}
    card = ui(f"ButtonPlayRoom{n}", (0, 0), CARD, comps=[image("sprites/ui/Panel"), button(CAM, "btnPlayClick", n), parts],
              children=[
                  ui("Picture", (0, 50), (300, 200), comps=[image(f"sprites/ui/MapRoom{n}", raycast=False)]),
                  ui("Stars", (0, -72), (200, 64), children=stars),
                  ui("Label", (0, -116), (300, 50), comps=[text(f"Room {n}", 38, DARK)]),
                  ui("Lock", (0, 50), (300, 200), comps=[image(color=(0.15, 0.1, 0.2, 0.55), raycast=False)], children=[
                      ui("Icon", (0, 0), (120, 120), comps=[image("sprites/ui/IconLock", raycast=False, preserve=True)])]),
              ])
    # Locked cards are switched off by the map; a press must not switch them on.
    return pressable(card, change_interactable=False)


def map_scene():
    controller = {"type": "MapScene", "SoundOn": "sprites/ui/IconSoundOn", "SoundOff": "sprites/ui/IconSoundOff",
                  "BtnSoundIcon": "Canvas/TopRight/BtnSound/Icon", "PopUpCrossPromotion": "Canvas/PopUps/PopUpCrossPromotion",
                  "PopUpAreYouSure": "Canvas/PopUps/PopUpAreYouSure", "menuManager": "Canvas", "BlockAll": "Canvas/BlockAll",
                  "StarOn": "sprites/ui/IconStar", "StarOff": "sprites/ui/IconStarEmpty",
                  "roomCards": [f"Canvas/Rooms/ButtonPlayRoom{n}" for n in ROOMS]}
    grid = ui("Rooms", (0, -50), (4 * CARD[0] + 3 * 40, 2 * CARD[1] + 40), comps=[{"type": "GridLayoutGroup", "cellSize": list(CARD), "spacing": [40, 40],
                                                      "constraint": 1, "constraintCount": 4}],
              children=[room_card(n) for n in ROOMS])
    top = ui("Top", (0, 0), (0, 0), anchor=(0.5, 1), children=[
        ui("Header", (0, -95), (700, 140), comps=[image("sprites/ui/PanelHeader", raycast=False)], children=[
            ui("Title", (0, 8), (620, 100), comps=[text("Choose a room", 60)])]),
    ])
    corner = lambda name, icon, op, pos, anchor: pressable(round_button(name, icon, CAM, op, pos, anchor))
    leave = popup("PopUpAreYouSure", "Leave the map?", message_body("Go back to the home screen?") + [
        pressable(wide_button("BtnYes", "Yes", CAM, "btnBackYes", (-190, -150), size=(320, 120))),
        pressable(wide_button("BtnNo", "No", CAM, "btnBackNo", (190, -150), blue=True, size=(320, 120))),
    ])
    canvas = obj("Canvas", [{"type": "Canvas", "sortingLayerName": "UI", "sortingOrder": 0},
                            dict({"type": "MenuManager", "disabledObjects": []}, **MESSAGE_FIELDS)], [
        background(),
        ui("Shade", stretch=True, comps=[image(color=(1, 1, 1, 0.25), raycast=False)]),
        top,
        grid,
        corner("BtnBack", "sprites/ui/IconHome", "btnBackClick", (100, -95), (0, 1)),
        ui("TopRight", (0, 0), (0, 0), anchor=(1, 1), children=[
            corner("BtnMoreGames", "sprites/ui/IconMoreGames", "btnMoreGamesClick", (-270, -95), (0.5, 0.5)),
            corner("BtnSound", "sprites/ui/IconSoundOn", "btnSoundClick", (-100, -95), (0.5, 0.5)),
        ]),
        ui("PopUps", stretch=True, children=[leave, cross_promotion(), message_popup()]),
        blocker(),
    ])
    return {"objects": [camera(controller), canvas]}


def main():
    set_output_from_args(sys.argv[1:])
    write("anim/ButtonPress.json", press_controller())
    write("anim/DailyReward.json", daily_controller())
    write("anim/DailyRewardDay.json", daily_day_controller())
    write("scenes/Splash.json", splash_scene())
    write("scenes/Home.json", home_scene())
    write("scenes/Map.json", map_scene())
    print("wrote the Splash, Home and Map scenes, the press-highlight animator and the daily reward animators")


if __name__ == "__main__":
    main()
