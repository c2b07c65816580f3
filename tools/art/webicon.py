"""The browser build's home-screen icons (tools/web/icons/), the desktop
icon's drawing at the sizes phones ask a web app for:

  icon-192.png, icon-512.png   the tile as on the desktop, on transparency;
  maskable-512.png             the same picture for launchers that cut their
                               own shape: the wall colour fills every pixel
                               and the tile shrinks into the middle 80 %
                               circle that any such mask keeps."""
import os

from build import ROOT, exact
from icon import body
from ui import SHADOW

OUT = os.path.join(ROOT, "tools", "web", "icons")
DEFS = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#D9F1FC"/>'
        '<stop offset="1" stop-color="#9FD6F5"/></linearGradient>' + SHADOW)
# The 448-unit tile inside a 512 box fits the safe circle (radius 0.4 of
# the side) when scaled to this: its corners are rounded, so a little more
# than 0.8 / sqrt(2) of the side still stays inside.
MASKABLE_SCALE = 0.62


def build():
    for n in (192, 512):
        exact(os.path.join(OUT, "icon-%d.png" % n), n, n,
              '<g transform="scale(%g)">%s</g>' % (n / 512.0, body()), defs=DEFS)
    n = 512
    offset = n * (1 - MASKABLE_SCALE) / 2
    exact(os.path.join(OUT, "maskable-512.png"), n, n,
          '<rect width="%d" height="%d" fill="#B9E2F8"/>' % (n, n) +
          '<g transform="translate(%g %g) scale(%g)">%s</g>' % (offset, offset, MASKABLE_SCALE, body()), defs=DEFS)
