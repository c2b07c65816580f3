"""The game's desktop icon (tools/package/icons/tidy-rooms-<n>.png).

A warm room tile, as on the map cards, with the sponge and the duster of the
game's cleaning tools and a sparkle: the game at a glance, drawn once in a
512-unit box and rendered at every size the desktop asks for, so that small
sizes are sharp rather than scaled down."""
import os

from build import E, P, ROOT, SPRITES, at, exact
from ui import SHADOW, sparkle_at

OUT = os.path.join(ROOT, "tools", "package", "icons")
# The same icon as the program sets on its own window (the game's data, so
# that a build tree and an installed game both have it).
WINDOW_ICON = os.path.join(SPRITES, "ui", "WindowIcon.png")
WINDOW_ICON_SIZE = 128
SIZES = (48, 64, 128, 256, 512)


def body():
    clip = '<clipPath id="tile"><rect x="32" y="32" width="448" height="448" rx="96"/></clipPath>'
    return (clip +
            '<rect x="32" y="44" width="448" height="448" rx="96" fill="#8A6A50" filter="url(#sh)"/>'
            '<g clip-path="url(#tile)">'
            '<rect x="32" y="32" width="448" height="448" fill="url(#wall)"/>' +
            "".join('<rect x="%d" y="32" width="36" height="330" fill="#FFFFFF" opacity=".25"/>' % x
                    for x in range(56, 480, 92)) +
            '<rect x="32" y="350" width="448" height="130" fill="#D9A066"/>'
            '<rect x="32" y="342" width="448" height="12" fill="#FFFFFF" opacity=".8"/>'
            # the duster leans behind the sponge
            '<g transform="translate(200 70) scale(6.8)">%s</g>' % P("duster", t=at(18, 18, 1, 28)) +
            '<g transform="translate(44 150) scale(8.6)">%s</g>' % (E("1f9fd") + P("foam", t=at(18, 18, 1))) +
            '</g>' +
            sparkle_at(140, 112, 44, "#FFFFFF") + sparkle_at(424, 318, 24, "#FFF6C2") +
            '<rect x="32" y="32" width="448" height="448" rx="96" fill="none" stroke="#FFFFFF" stroke-width="14"/>')


def build():
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#D9F1FC"/>'
            '<stop offset="1" stop-color="#9FD6F5"/></linearGradient>' + SHADOW)
    for n in SIZES:
        exact(os.path.join(OUT, "tidy-rooms-%d.png" % n), n, n,
              '<g transform="scale(%g)">%s</g>' % (n / 512.0, body()), defs=defs)
    n = WINDOW_ICON_SIZE
    exact(WINDOW_ICON, n, n, '<g transform="scale(%g)">%s</g>' % (n / 512.0, body()), defs=defs)
