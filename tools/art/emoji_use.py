#!/usr/bin/env python3
"""Lists the committed pictures the art pipeline makes with emoji layers in them.

Runs every recipe without drawing anything (no npm, rsvg or ImageMagick
needed): each emoji layer is replaced by a marker, and a picture whose
drawing holds a marker is emoji-based. The rest are drawn for the game from
our own parts and shapes. debian/copyright credits the emoji's licence by
this list; tools/package/check_copyright.py compares the two.

    python3 tools/art/emoji_use.py     one path a line, from the repository root
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = "emoji-layer-marker"


def emoji_based():
    """(emoji-based, drawn for the game): sorted paths from the repository root of every picture."""
    sys.path.insert(0, HERE)
    import build
    with tempfile.TemporaryDirectory() as tmp:
        stand_in = os.path.join(tmp, "emoji.svg")
        with open(stand_in, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><g id="%s"/></svg>' % MARKER)
        build.emoji_path = lambda code: stand_in
        import icon
        import items
        import ui
        items.build(list(range(1, 9)))
        items.build_tools()
        ui.build()
        icon.build()
    with_emoji, own = set(), set()
    for svg, out, _mode in build.JOBS:
        (with_emoji if MARKER in svg else own).add(os.path.relpath(out, build.ROOT))
    return sorted(with_emoji), sorted(own - with_emoji)


if __name__ == "__main__":
    for path in emoji_based()[0]:
        print(path)
