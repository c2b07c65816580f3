"""Recipes of the interface sprites (assets/sprites/ui), drawn at their pixel size."""
import math
import os

from build import E, P, G, at, exact, sprite, SPRITES

OUT = os.path.join(SPRITES, "ui")
SHADOW = '<filter id="sh" x="-20%" y="-20%" width="140%" height="150%"><feGaussianBlur in="SourceAlpha" stdDeviation="4"/><feOffset dy="4" result="b"/><feFlood flood-color="#3B2A1E" flood-opacity=".35"/><feComposite in2="b" operator="in"/><feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
SOFT = '<filter id="soft" x="-20%" y="-20%" width="140%" height="150%"><feGaussianBlur in="SourceAlpha" stdDeviation="2"/><feOffset dy="2.5" result="b"/><feFlood flood-color="#1E2A33" flood-opacity=".35"/><feComposite in2="b" operator="in"/><feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'

WHITE = "#FFFFFF"


def out(name):
    return os.path.join(OUT, name + ".png")


def emoji_in(code, size, pad=8, rule=None):
    """An emoji filling a size x size box (pixel units)."""
    s = (size - 2 * pad) / 36.0
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (pad, pad, s, E(code, rule))


def part_in(name, size, pad=8, rule=None):
    s = (size - 2 * pad) / 36.0
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (pad, pad, s, P(name, rule))


def pill(w, h, top, bottom, rim, shine=True, inset=6):
    r = (h - inset * 2) / 2
    g = ('<linearGradient id="pg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
         '<stop offset="1" stop-color="%s"/></linearGradient>' % (top, bottom))
    body = ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" filter="url(#sh)"/>'
            % (inset, inset + 4, w - 2 * inset, h - 2 * inset - 6, r, rim))
    body += ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#pg)"/>'
             % (inset, inset, w - 2 * inset, h - 2 * inset - 8, r))
    if shine:
        body += ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="#FFFFFF" opacity=".28"/>'
                 % (inset + r * .6, inset + 6, w - 2 * inset - r * 1.2, (h - 2 * inset) * .28, (h - 2 * inset) * .14))
    return g, body


def glyph(body):
    """A white interface glyph with a soft shadow (pixel units of a 128 box)."""
    return '<g filter="url(#soft)" fill="#FFFFFF" stroke="#FFFFFF">%s</g>' % body


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + "L".join(pts) + "Z"


def icons():
    S = 128
    speaker = '<path stroke="none" d="M22 50h16l22-18v64L38 78H22a4 4 0 0 1-4-4V54a4 4 0 0 1 4-4z"/>'
    waves = ('<path fill="none" stroke-width="8" stroke-linecap="round" d="M72 48c8 8 8 24 0 32"/>'
             '<path fill="none" stroke-width="8" stroke-linecap="round" d="M84 36c16 16 16 40 0 56"/>')
    cross = '<path fill="none" stroke-width="9" stroke-linecap="round" d="M76 50l26 28M102 50L76 78"/>'
    note = ('<path stroke="none" d="M50 30l46-10v58a12 12 0 1 1-8-11.3V38L58 44v42a12 12 0 1 1-8-11.3z"/>')
    slash = ('<path fill="none" stroke="#DD2E44" stroke-width="10" stroke-linecap="round" d="M26 26l76 76"/>')
    icons = {
        "IconPause": '<rect stroke="none" x="36" y="28" width="20" height="72" rx="7"/><rect stroke="none" x="72" y="28" width="20" height="72" rx="7"/>',
        "IconMenu": ''.join('<rect stroke="none" x="24" y="%d" width="80" height="16" rx="8"/>' % y for y in (28, 56, 84)),
        "IconSoundOn": speaker + waves,
        "IconSoundOff": speaker + cross,
        "IconMusicOn": note,
        "IconMusicOff": note,
        "IconHome": '<path stroke="none" d="M64 18l48 42c3 2.6 1 7-3 7h-9v37a6 6 0 0 1-6 6H80V80H48v30H34a6 6 0 0 1-6-6V67h-9c-4 0-6-4.4-3-7z"/>',
        "IconReplay": ('<path fill="none" stroke-width="14" stroke-linecap="round" d="M94 72a32 32 0 1 1-10-33"/>'
                       '<path stroke="none" d="M104 22v36H68z"/>'),
        "IconNext": '<path stroke="none" d="M30 30c0-6 6-9 11-6l38 27c4 3 4 9 0 12L41 90c-5 3-11 0-11-6z"/><rect stroke="none" x="84" y="26" width="16" height="68" rx="6" transform="translate(0 4)"/>',
        "IconClose": '<path fill="none" stroke-width="18" stroke-linecap="round" d="M36 36l56 56M92 36l-56 56"/>',
        "IconPlay": '<path stroke="none" d="M40 26c0-6 6-9.5 11-6.5l54 38c4.4 3 4.4 9.6 0 12.6l-54 38c-5 3-11-.5-11-6.5z"/>',
        "IconCheck": '<path fill="none" stroke-width="18" stroke-linecap="round" stroke-linejoin="round" d="M26 66l24 24 52-54"/>',
        "IconMoreGames": ''.join('<rect stroke="none" x="%d" y="%d" width="38" height="38" rx="10"/>' % (x, y)
                                 for x in (22, 68) for y in (22, 68)),
        "IconSettings": ''.join('<rect stroke="none" x="55" y="12" width="18" height="26" rx="5" transform="rotate(%d 64 64)"/>' % (k * 45)
                                for k in range(8)) +
                        '<path stroke="none" fill-rule="evenodd" d="M64 28a36 36 0 1 0 .01 0zM64 50a14 14 0 1 0 .01 0z"/>',
        "IconArrowLeft": '<path fill="none" stroke-width="18" stroke-linecap="round" stroke-linejoin="round" d="M78 26l-36 38 36 38"/>',
        "IconArrowRight": '<path fill="none" stroke-width="18" stroke-linecap="round" stroke-linejoin="round" d="M50 26l36 38-36 38"/>',
        "IconVideo": ('<rect fill="none" stroke-width="9" x="14" y="26" width="100" height="70" rx="12"/>'
                      '<rect stroke="none" x="44" y="100" width="40" height="9" rx="4.5"/>'
                      '<path stroke="none" d="M54 44c0-4 4.4-6.4 7.8-4.2l24 15.4c3 2 3 6.6 0 8.6l-24 15.4c-3.4 2.2-7.8-.2-7.8-4.2z"/>'),
    }
    for name, body in icons.items():
        extra = ""
        if name == "IconMusicOff":
            extra = slash
        exact(out(name), S, S, glyph(body) + extra, defs=SOFT)
    # the "off" mark laid over a switch's icon: a red slash with a light rim
    exact(out("IconOffMark"), S, S, '<path fill="none" stroke="#FFFFFF" stroke-width="22" stroke-linecap="round" d="M24 24l80 80"/>'
          '<path fill="none" stroke="#DD2E44" stroke-width="12" stroke-linecap="round" d="M24 24l80 80"/>', defs="")
    # coloured icons
    exact(out("IconHint"), S, S, emoji_in("1f4a1", S, 6) + sparkle_at(100, 24, 14, "#FFF6C2"))
    exact(out("IconHintOff"), S, S, emoji_in("1f4a1", S, 6, "grey"), defs="")
    exact(out("IconStar"), S, S, '<path fill="#F4900C" d="%s" transform="translate(0 4)"/><path fill="#FFCC4D" d="%s"/>'
          '<path fill="#FFF1B3" d="M44 46l12-3-4 12z" opacity=".8"/>' % (star_path(64, 66, 58, 26), star_path(64, 64, 56, 25)))
    exact(out("IconStarEmpty"), S, S, '<path fill="#8E9BA5" d="%s" transform="translate(0 4)"/><path fill="#B7C2CA" d="%s"/>'
          '<path fill="#8E9BA5" d="%s"/>' % (star_path(64, 66, 58, 26), star_path(64, 64, 56, 25), star_path(64, 66, 34, 15)))
    exact(out("IconLock"), S, S, emoji_in("1f512", S, 8))
    exact(out("IconClock"), S, S, emoji_in("23f0", S, 6))
    # relaxed mode: a leaf on the breeze where the clock would count down
    exact(out("IconCalm"), S, S, emoji_in("1f343", S, 6))
    # the settings rows of bigger text, cues beyond colour and the language
    exact(out("IconBiggerText"), S, S, emoji_in("1f50d", S, 6))
    exact(out("IconClearCues"), S, S, emoji_in("1f441", S, 6))
    exact(out("IconLanguage"), S, S, emoji_in("1f310", S, 6))


def sparkle_at(x, y, r, colour="#FFFFFF"):
    return ('<path fill="%s" d="M%g %gC%g %g %g %g %g %gC%g %g %g %g %g %gC%g %g %g %g %g %gC%g %g %g %g %g %gZ"/>'
            % (colour, x, y - r,
               x + r * .12, y - r * .12, x + r * .12, y - r * .12, x + r, y,
               x + r * .12, y + r * .12, x + r * .12, y + r * .12, x, y + r,
               x - r * .12, y + r * .12, x - r * .12, y + r * .12, x - r, y,
               x - r * .12, y - r * .12, x - r * .12, y - r * .12, x, y - r))


def buttons():
    # round button base
    S = 160
    defs = ('<radialGradient id="rb" cx=".5" cy=".35" r=".65"><stop offset="0" stop-color="#FFC24D"/>'
            '<stop offset="1" stop-color="#F4900C"/></radialGradient>' + SHADOW)
    body = ('<circle cx="80" cy="84" r="70" fill="#C4660A" filter="url(#sh)"/>'
            '<circle cx="80" cy="78" r="70" fill="url(#rb)"/>'
            '<circle cx="80" cy="78" r="62" fill="none" stroke="#FFE08A" stroke-width="4" opacity=".6"/>'
            '<ellipse cx="80" cy="42" rx="40" ry="16" fill="#FFFFFF" opacity=".3"/>')
    exact(out("ButtonRound"), S, S, body, defs=defs)
    for name, top, bottom, rim in (("ButtonWide", "#8CD65A", "#55A82E", "#3D7F1F"),
                                   ("ButtonWideBlue", "#6CC4F5", "#2F8FD6", "#1F66A3")):
        g, body = pill(420, 130, top, bottom, rim)
        exact(out(name), 420, 130, body, defs=g + SHADOW)
    for name in ("CounterBg", "TimerBg"):
        g, body = pill(320, 110, "#FFF8EC", "#F3E3C8", "#C9A77C", shine=False)
        body += '<rect x="14" y="12" width="292" height="78" rx="39" fill="none" stroke="#E8D2AE" stroke-width="3"/>'
        exact(out(name), 320, 110, body, defs=g + SHADOW)


def panels():
    defs = '<filter id="ps" x="-10%" y="-10%" width="120%" height="125%"><feGaussianBlur in="SourceAlpha" stdDeviation="12"/><feOffset dy="10" result="b"/><feFlood flood-color="#3B2A1E" flood-opacity=".4"/><feComposite in2="b" operator="in"/><feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
    body = ('<rect x="24" y="20" width="852" height="590" rx="56" fill="#E9A86B" filter="url(#ps)"/>'
            '<rect x="24" y="20" width="852" height="582" rx="56" fill="#F7C58F"/>'
            '<rect x="40" y="36" width="820" height="552" rx="44" fill="#FFF6E6"/>'
            '<rect x="40" y="36" width="820" height="552" rx="44" fill="none" stroke="#F3DDBB" stroke-width="6"/>'
            '<path d="M84 40h732a40 40 0 0 1 40 40v10H44v-10a40 40 0 0 1 40-40z" fill="#FFFFFF" opacity=".5"/>')
    # No decoration along the bottom: a row of dots there read as page dots
    # that never moved. The help carousel draws real ones (PageDot).
    exact(out("Panel"), 900, 640, body, defs=defs)
    # One page dot, white so that the game tints it: the current page dark,
    # the others pale.
    exact(out("PageDot"), 48, 48, '<circle cx="24" cy="24" r="22" fill="#FFFFFF"/>')
    # ribbon header
    rb = ('<path d="M20 48h110l-28 38 28 38H20l30-38z" fill="#B8323F"/>'
          '<path d="M680 48H570l28 38-28 38h110l-30-38z" fill="#B8323F"/>'
          '<path d="M100 96l30 28V62z" fill="#7E1C27"/><path d="M600 96l-30 28V62z" fill="#7E1C27"/>'
          '<path d="M100 20h500c0 0 10 20 10 48s-10 48-10 48H100S90 96 90 68s10-48 10-48z" fill="#DD2E44" filter="url(#sh)"/>'
          '<path d="M104 28h492c3 10 5 20 5 30H99c0-10 2-20 5-30z" fill="#FFFFFF" opacity=".22"/>'
          '<path d="M112 30h476M112 106h476" stroke="#F4ABBA" stroke-width="3" stroke-dasharray="12 10" opacity=".8"/>')
    exact(out("PanelHeader"), 700, 140, rb, defs=SHADOW)
    # progress bar
    exact(out("ProgressBar"), 600, 40, '<rect x="2" y="2" width="596" height="36" rx="18" fill="#8A6A50"/>'
          '<rect x="6" y="6" width="588" height="28" rx="14" fill="#5E4534"/>'
          '<rect x="6" y="6" width="588" height="10" rx="5" fill="#000000" opacity=".15"/>')
    exact(out("ProgressFill"), 600, 40, '<linearGradient id="pf" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#A6E36F"/>'
          '<stop offset="1" stop-color="#4FA82A"/></linearGradient>'
          '<rect x="6" y="6" width="588" height="28" rx="14" fill="url(#pf)"/>'
          '<rect x="16" y="9" width="568" height="8" rx="4" fill="#FFFFFF" opacity=".35"/>')


def slots():
    defs = ('<filter id="in" x="0" y="0" width="100%" height="100%"><feOffset dy="6"/><feGaussianBlur stdDeviation="6"/>'
            '<feComposite operator="out" in="SourceGraphic"/><feColorMatrix values="0 0 0 0 .35 0 0 0 0 .22 0 0 0 0 .12 0 0 0 .45 0"/>'
            '<feBlend in2="SourceGraphic"/></filter>' + SHADOW)
    body = ('<rect x="10" y="12" width="180" height="180" rx="40" fill="#C9A77C" filter="url(#sh)"/>'
            '<rect x="10" y="8" width="180" height="180" rx="40" fill="#F3E3C8"/>'
            '<rect x="22" y="20" width="156" height="156" rx="30" fill="#FFF8EC" filter="url(#in)"/>')
    exact(out("ToolSlot"), 200, 200, body, defs=defs)
    veil = ('<rect x="10" y="8" width="180" height="180" rx="40" fill="#5B6770" opacity=".62"/>'
            '<circle cx="140" cy="140" r="38" fill="#3D7F1F"/><circle cx="140" cy="136" r="38" fill="#77B255"/>'
            '<path d="M121 137l13 13 26-27" fill="none" stroke="#FFFFFF" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>')
    exact(out("ToolInactive"), 200, 200, veil)


def badges():
    for n in (1, 2, 3):
        exact(out("HintBadge%d" % n), 64, 64,
              '<circle cx="32" cy="33" r="29" fill="#A0041E"/><circle cx="32" cy="31" r="29" fill="#FFFFFF"/>'
              '<circle cx="32" cy="31" r="24" fill="#DD2E44"/><ellipse cx="32" cy="20" rx="14" ry="6" fill="#FFFFFF" opacity=".25"/>'
              '<text x="32" y="42" font-family="Quicksand" font-weight="bold" font-size="32" text-anchor="middle" fill="#FFFFFF">%d</text>' % n)


def effects():
    exact(out("Glow"), 256, 256,
          '<circle cx="128" cy="128" r="128" fill="url(#g)"/>',
          defs='<radialGradient id="g" cx=".5" cy=".5" r=".5"><stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>'
               '<stop offset=".35" stop-color="#FFF6C2" stop-opacity=".85"/><stop offset=".7" stop-color="#FFE27A" stop-opacity=".35"/>'
               '<stop offset="1" stop-color="#FFD34D" stop-opacity="0"/></radialGradient>')
    exact(out("Sparkle"), 64, 64, '<circle cx="32" cy="32" r="12" fill="url(#sg)"/>' + sparkle_at(32, 32, 30, "#FFF6C2") +
          sparkle_at(32, 32, 18, "#FFFFFF"),
          defs='<radialGradient id="sg"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FFE27A" stop-opacity="0"/></radialGradient>')
    exact(out("Checkmark"), 128, 128,
          '<circle cx="64" cy="68" r="56" fill="#3D7F1F"/><circle cx="64" cy="62" r="56" fill="#77B255"/>'
          '<ellipse cx="64" cy="30" rx="34" ry="14" fill="#FFFFFF" opacity=".25"/>'
          '<path d="M36 64l20 20 38-40" fill="none" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
    sprite(out("Trash"), [P("trash")])
    cues()


# Clear cues: what the glow and a spent tool say by colour, said again by shape
# and by light against dark, so that it reads in grey too.
CUE_DARK = "#1E2A33"


def cues():
    # The glow's outline: a white band between two dark ones, so one of them
    # stands out on any floor, pale or dark. The game scales it to pulse.
    exact(out("GlowRing"), 256, 256,
          '<circle cx="128" cy="128" r="112" fill="none" stroke="%s" stroke-width="26" opacity=".9"/>'
          '<circle cx="128" cy="128" r="112" fill="none" stroke="#FFFFFF" stroke-width="12"/>' % CUE_DARK)
    # A finished tool's mark: the heavy check glyph, dark on a white disc
    # with a dark rim and a white edge outside it.
    exact(out("CueCheck"), 128, 128,
          '<circle cx="64" cy="64" r="60" fill="#FFFFFF"/>'
          '<circle cx="64" cy="64" r="52" fill="#FFFFFF" stroke="%s" stroke-width="9"/>' % CUE_DARK +
          '<g transform="translate(34 34) scale(1.667)">%s</g>' % E("2714", {"map": {"#31373D": CUE_DARK}}))
    places()


def places():
    """The corner of a place's outline (show places), its upper left as drawn: a white band on a
    wider dark one, as the glow's outline, so it reads on any floor and in grey. The game sets one
    at each corner of a place, mirrored."""
    arm = "M10 54V10h44"
    exact(out("PlaceCorner"), 64, 64,
          '<path fill="none" stroke="%s" stroke-width="16" stroke-linecap="round" stroke-linejoin="round" opacity=".85" d="%s"/>'
          '<path fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" d="%s"/>'
          % (CUE_DARK, arm, arm))
    # The settings row's icon: the outline's four corners around a dot.
    exact(out("IconShowPlaces"), 128, 128, glyph(
        ''.join('<path fill="none" stroke-width="12" stroke-linecap="round" stroke-linejoin="round" d="%s"/>' % d
                for d in ("M20 46V20h26", "M82 20h26v26", "M108 82v26H82", "M46 108H20V82")) +
        '<circle stroke="none" cx="64" cy="64" r="14"/>'), defs=SOFT)


ROOM_CARDS = {
    1: ("#CFE8F7", "#E8B57E", ["1f6cf", "1f9f8", "1f680"], "#F4ABBA"),
    2: ("#D5F2EC", "#B9C7D1", ["1f6c1", "1f9fd", "1f9f4"], "#88C9E8"),
    3: ("#FFF1C9", "#C99A6B", ["1f373", "1fad6", "1f35e"], "#F4900C"),
    4: ("#F6DCCB", "#B77B52", ["1f6cb", "1fab4", "1f5bc"], "#DD2E44"),
    5: ("#E4E0F4", "#9C7456", ["1f4da", "1f58b", "1f570"], "#744EAA"),
    6: ("#FDE2EC", "#F2C36B", ["1f9f8", "26bd", "1fa80"], "#77B255"),
    7: ("#E8F0D8", "#A98463", ["1f6aa", "1f9e5", "1f45f"], "#5C913B"),
    8: ("#FBE3F0", "#D9B8C9", ["1fa9e", "1f457", "1f460"], "#EA596E"),
}


def map_cards():
    for n, (wall, floor, codes, accent) in ROOM_CARDS.items():
        body = ('<clipPath id="cc"><rect x="8" y="8" width="284" height="180" rx="26"/></clipPath>'
                '<rect x="8" y="14" width="284" height="180" rx="26" fill="#8A6A50" filter="url(#sh)"/>'
                '<g clip-path="url(#cc)"><rect x="8" y="8" width="284" height="180" fill="%s"/>' % wall +
                "".join('<rect x="%d" y="8" width="14" height="130" fill="#FFFFFF" opacity=".25"/>' % x for x in range(20, 292, 36)) +
                '<rect x="8" y="138" width="284" height="50" fill="%s"/>' % floor +
                '<rect x="8" y="134" width="284" height="6" fill="#FFFFFF" opacity=".7"/>' +
                '<rect x="200" y="26" width="64" height="56" rx="6" fill="#FFFFFF"/><rect x="205" y="31" width="54" height="46" rx="4" fill="#9FD6F5"/>'
                '<rect x="230" y="31" width="4" height="46" fill="#FFFFFF"/><rect x="205" y="52" width="54" height="4" fill="#FFFFFF"/>'
                '<rect x="196" y="20" width="72" height="6" rx="3" fill="%s"/>' % accent +
                '<g transform="translate(30 50) scale(3.0)">%s</g>' % E(codes[0]) +
                '<g transform="translate(150 104) scale(1.45)">%s</g>' % E(codes[1]) +
                '<g transform="translate(212 112) scale(1.55)">%s</g></g>' % E(codes[2]) +
                '<rect x="8" y="8" width="284" height="180" rx="26" fill="none" stroke="#FFFFFF" stroke-width="8"/>')
        exact(out("MapRoom%d" % n), 300, 200, body, defs=SHADOW)


def logo():
    defs = ('<linearGradient id="lt" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFD95C"/>'
            '<stop offset="1" stop-color="#F4900C"/></linearGradient>'
            '<linearGradient id="lb" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FE0F5"/>'
            '<stop offset="1" stop-color="#2F8FD6"/></linearGradient>' + SHADOW)
    text = ('font-family="Quicksand" font-weight="bold" text-anchor="middle"')
    body = ('<g filter="url(#sh)">'
            '<text x="450" y="150" %s font-size="150" fill="#7A3E12" stroke="#7A3E12" stroke-width="26" stroke-linejoin="round">Tidy</text>'
            '<text x="450" y="150" %s font-size="150" fill="url(#lt)" stroke="#FFFFFF" stroke-width="10" stroke-linejoin="round" paint-order="stroke">Tidy</text>'
            '<text x="450" y="272" %s font-size="120" fill="#1F4E7A" stroke="#1F4E7A" stroke-width="24" stroke-linejoin="round">Rooms</text>'
            '<text x="450" y="272" %s font-size="120" fill="url(#lb)" stroke="#FFFFFF" stroke-width="9" stroke-linejoin="round" paint-order="stroke">Rooms</text>'
            '</g>' % (text, text, text, text) +
            '<g transform="translate(636 20) scale(3.6) rotate(20 18 18)">%s</g>' % E("1f9f9") +
            sparkle_at(190, 60, 26, "#FFFFFF") + sparkle_at(720, 210, 20, "#FFF6C2") + sparkle_at(150, 230, 16, "#FFF6C2") +
            sparkle_at(210, 30, 10, "#FFF6C2"))
    exact(out("Logo"), 900, 300, body, defs=defs)


def home_bg():
    W, H = 1920, 1080
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FCE6D4"/>'
            '<stop offset="1" stop-color="#F6CFB5"/></linearGradient>'
            '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3F5"/>'
            '<stop offset="1" stop-color="#D9F1FC"/></linearGradient>'
            '<radialGradient id="vig" cx=".5" cy=".45" r=".75"><stop offset=".6" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#5A3A22" stop-opacity=".28"/></radialGradient>' + SHADOW)
    b = ['<rect width="1920" height="1080" fill="url(#wall)"/>']
    for x in range(0, W, 120):
        b.append('<rect x="%d" y="0" width="56" height="800" fill="#FFFFFF" opacity=".22"/>' % x)
    for x in range(60, W, 120):
        for y in range(60, 800, 120):
            b.append('<circle cx="%d" cy="%d" r="7" fill="#F4ABBA" opacity=".45"/>' % (x, y))
    # window
    b.append('<rect x="700" y="110" width="520" height="440" rx="24" fill="#FFFFFF" filter="url(#sh)"/>'
             '<rect x="724" y="134" width="472" height="392" rx="12" fill="url(#sky)"/>'
             '<circle cx="1080" cy="230" r="56" fill="#FFE27A"/><circle cx="1080" cy="230" r="80" fill="#FFE27A" opacity=".3"/>'
             '<g fill="#FFFFFF"><ellipse cx="850" cy="240" rx="70" ry="26"/><ellipse cx="890" cy="222" rx="44" ry="30"/>'
             '<ellipse cx="1000" cy="380" rx="60" ry="20"/><ellipse cx="1030" cy="366" rx="36" ry="24"/></g>'
             '<path d="M724 470c80-50 160-60 240-30s160 20 232-10v96H724z" fill="#A6D388"/>'
             '<path d="M724 500c100-30 220-40 472-10v36H724z" fill="#77B255"/>'
             '<rect x="952" y="134" width="16" height="392" fill="#FFFFFF"/><rect x="724" y="322" width="472" height="16" fill="#FFFFFF"/>')
    # curtains
    b.append('<rect x="640" y="80" width="640" height="22" rx="11" fill="#A0522D"/>'
             '<path d="M650 100h120c0 120-30 220-60 300 20 60 40 140 40 200H650z" fill="#EA596E"/>'
             '<path d="M690 100h30c0 130-12 220-30 300z" fill="#F4ABBA" opacity=".6"/>'
             '<path d="M1270 100h-120c0 120 30 220 60 300-20 60-40 140-40 200h100z" fill="#EA596E"/>'
             '<path d="M1230 100h-30c0 130 12 220 30 300z" fill="#F4ABBA" opacity=".6"/>')
    # floor
    b.append('<rect x="0" y="790" width="1920" height="290" fill="#D9A066"/>'
             '<rect x="0" y="780" width="1920" height="20" fill="#FFFFFF"/>'
             '<rect x="0" y="800" width="1920" height="10" fill="#B97F4A" opacity=".5"/>')
    for i, y in enumerate(range(860, 1080, 70)):
        b.append('<rect x="0" y="%d" width="1920" height="4" fill="#B97F4A" opacity=".6"/>' % y)
        for x in range((i % 2) * 160, W, 320):
            b.append('<rect x="%d" y="%d" width="4" height="66" fill="#B97F4A" opacity=".6"/>' % (x, y + 4))
    b.append('<ellipse cx="960" cy="960" rx="560" ry="90" fill="#F4ABBA"/><ellipse cx="960" cy="955" rx="520" ry="74" fill="#F9CCD5"/>'
             '<ellipse cx="960" cy="955" rx="440" ry="54" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-dasharray="20 16" opacity=".7"/>')
    # furniture-like decoration from emoji: plant, lamp, shelf with books, teddy
    b.append('<g transform="translate(120 520) scale(9)">%s</g>' % E("1fab4"))
    b.append('<g transform="translate(1530 460) scale(10)">%s</g>' % P("lamp_floor"))
    b.append('<rect x="1380" y="300" width="260" height="16" rx="8" fill="#A0522D"/>'
             '<g transform="translate(1392 206) scale(2.8)">%s</g>' % E("1f4da") +
             '<g transform="translate(1530 222) scale(2.4)">%s</g>' % E("1fab4"))
    b.append('<rect x="280" y="300" width="260" height="16" rx="8" fill="#A0522D"/>'
             '<g transform="translate(300 212) scale(2.5)">%s</g>' % E("1f9f8") +
             '<g transform="translate(430 214) scale(2.4)">%s</g>' % E("1f56f"))
    b.append('<rect width="1920" height="1080" fill="url(#vig)"/>')
    exact(out("HomeBg"), W, H, "".join(b), defs=defs)


def build():
    icons()
    buttons()
    panels()
    slots()
    badges()
    effects()
    map_cards()
    logo()
    home_bg()
