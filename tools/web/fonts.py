#!/usr/bin/env python3
"""Cuts the browser build's fonts down to the characters the game can show, then checks every text.

Usage: tools/web/fonts.py STAGE      (STAGE: the browser build's copy of assets/)

Each STAGE/fonts/*.ttf keeps whole Unicode blocks, not the characters today's
texts happen to use, so that a new or changed translation in one of the
game's languages (English, German, Spanish, French, Croatian) still finds its
letters: Basic Latin, Latin-1, Latin Extended-A, General Punctuation (quotes,
dashes, the ellipsis), the currency signs and the trade mark sign. The glyphs'
outlines, hinting and the 'kern' table FreeType reads stay as they are, and so
do the OpenType layout tables, so each glyph the page draws is the desktop's.
A font whose licence reserves its name for the unmodified font is renamed.
Then tools/lang/extract.py --fonts checks that every text the game draws
(each message and translation, the texts without words, the credits, the
languages' names) has a glyph in the font it is drawn with: a text the cut
would lose fails the build, naming the text and the characters.

The desktop keeps the whole fonts: the Debian package links the system's
own copies of them, and a cut copy would not be the same file.
"""
import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The blocks every text of the game's languages is written with.
TEXT_BLOCKS = "U+0020-007E,U+00A0-00FF,U+0100-017F,U+2000-206F,U+20A0-20CF,U+2122"
# Fonts no translated text is drawn in, with what they draw: DejaVu Sans only
# draws the frame-rate counter ("59.94 FPS", made by the code); Latin-1 is
# 32 KB compressed where the text blocks above take 47 KB.
BLOCKS = {"DejaVuSans.ttf": "U+0020-007E,U+00A0-00FF"}
# Name records the name of the font is shown in: family, full name, PostScript
# name, unique id, typographic family.
NAME_IDS = (1, 3, 4, 6, 16)


def rename_if_reserved(font, new_family):
    """A font whose copyright notice reserves its name: the cut copy is a modified font and so takes
    another name (the file keeps its own, which the scenes refer to)."""
    notice = font["name"].getDebugName(0) or ""
    if "Reserved Font Name" not in notice:
        return False
    old_family = font["name"].getDebugName(16) or font["name"].getDebugName(1)
    for record in font["name"].names:
        if record.nameID in NAME_IDS:
            # PostScript names and unique ids are written without spaces.
            new = new_family.replace(" ", "") if record.nameID in (3, 6) else new_family
            record.string = record.toUnicode().replace(old_family.replace(" ", "") if record.nameID in (3, 6)
                                                       else old_family, new)
    return True


def cut(path):
    """path cut to its blocks in place; the bytes before and after."""
    before = os.path.getsize(path)
    options = subset.Options()
    options.legacy_kern = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    blocks = BLOCKS.get(os.path.basename(path), TEXT_BLOCKS)
    subsetter.populate(unicodes=subset.parse_unicodes(blocks))
    subsetter.subset(font)
    rename_if_reserved(font, "Tidy Rooms Text")
    subset.save_font(font, path + ".tmp", options)  # the font reads its file lazily
    font.close()
    os.replace(path + ".tmp", path)
    return before, os.path.getsize(path)


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    stage = argv[0]
    fonts = os.path.join(stage, "fonts")
    for name in sorted(os.listdir(fonts)):
        if name.endswith(".ttf"):
            before, after = cut(os.path.join(fonts, name))
            print(f"fonts: {name} {before} -> {after} bytes")
    check = subprocess.run([sys.executable, "-B", os.path.join(ROOT, "tools", "lang", "extract.py"),
                            "--fonts", stage])
    return check.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
