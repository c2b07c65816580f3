#!/usr/bin/env python3
"""Writes the game's message template assets/lang/messages.pot, and checks the catalogues.

Every text the player reads in English is a message id:
  - the text of every Text component in the scenes (assets/scenes/**/*.json),
  - the section headings ("## ...") of assets/CREDITS.md, as the credits list shows them,
  - the C++ string literals under src/ written as Msg("..."),
  - the desktop's texts about the game: the menu entry's Name, GenericName, Comment and
    Keywords (tools/package/tidy-rooms.desktop.in) and the software-centre metadata's name,
    summary, description paragraphs and items and screenshot captions
    (tools/package/tidy-rooms.metainfo.xml.in), as msgfmt --desktop and --xml read them;
    the build writes the translated files from the catalogues.
Texts without a letter ("0/0", "1:30", "100", "/") are not words and stay out.
A text with numbers in it is one message for all its numbers: each run of digits
becomes a placeholder {0}, {1}, ... in order ("Room 3" is "Room {0}"); the game
puts the numbers back after translating. Every entry carries "#:" references to
where it shows (file and object path, or file and line) and a "#." note of the
box it must fit (width x height at font size, in canvas units).

Usage (from anywhere):
    tools/lang/extract.py            write assets/lang/messages.pot
    tools/lang/extract.py --check    exit 1, listing every problem, when the committed
                                     .pot is not what this writes, or a catalogue
                                     assets/lang/<code>.po lacks a message, leaves one
                                     untranslated or fuzzy, has messages the .pot has
                                     not, changes a message's placeholders, or uses a
                                     character the message's font has no glyph for (read
                                     with fc-query); then msgfmt --check on each catalogue
                                     when msgfmt exists. tools/setup.sh installs both.
    tools/lang/extract.py --fonts DIR
                                     exit 1, listing each, when a text the game draws has
                                     a character its font in DIR/fonts has no glyph for:
                                     every message and its translations, the texts without
                                     words, the credits and the languages' own names. The
                                     browser build runs it on its cut-down fonts; --check
                                     runs it on the assets' fonts.
The ctest "LanguageCatalogues" runs --check. See docs/translating.md.
"""
import codecs
import glob
import itertools
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
LANG_DIR = os.path.join(ASSETS, "lang")
POT_PATH = os.path.join(LANG_DIR, "messages.pot")
CREDITS = os.path.join(ASSETS, "CREDITS.md")
SRC = os.path.join(ROOT, "src")
# Where the languages' own names are written (shown untranslated in the game's font).
LANGUAGES = os.path.join(SRC, "state", "Language.h")
DESKTOP = os.path.join(ROOT, "tools", "package", "tidy-rooms.desktop.in")
METAINFO = os.path.join(ROOT, "tools", "package", "tidy-rooms.metainfo.xml.in")
# The keys of a menu entry msgfmt --desktop translates by default.
DESKTOP_KEYS = ("Name", "GenericName", "Comment", "Keywords")
# The metadata's elements msgfmt --xml translates (gettext's metainfo rules),
# unless marked translate="no"; a release's notes are marked so.
METAINFO_PATHS = ("name", "summary", "description//p", "description//li", "screenshots/screenshot/caption",
                  "keywords/keyword")

POT_HEADER = (
    "Project-Id-Version: Tidy Rooms\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n"
)
# The font a text without one of its own is drawn with (the engine's default).
DEFAULT_FONT = "fonts/Quicksand-Bold"
PLACEHOLDER = re.compile(r"\{\d+\}")
LETTER = re.compile(r"[^\W\d_]")
DIGITS = re.compile(r"\d+")


class Message:
    """One message id with every place it shows and every box it must fit."""

    def __init__(self, msgid):
        self.msgid = msgid
        self.references = []  # in the order they were found
        self.boxes = []  # "380x80 at 44", each once
        self.fonts = set()  # resource paths of the fonts it is drawn with
        self.notes = []  # "#." lines for the translator besides the boxes

    def add(self, reference, box=None, font=DEFAULT_FONT, note=None):
        """font None: the desktop shows the text, not the game."""
        if reference not in self.references:
            self.references.append(reference)
        if box and box not in self.boxes:
            self.boxes.append(box)
        if note and note not in self.notes:
            self.notes.append(note)
        if font:
            self.fonts.add(font)


def rel(path):
    """path as the messages show it: from the repository root, or whole when outside it."""
    path = os.path.abspath(path)
    if os.path.commonpath([path, ROOT]) != ROOT:
        return path
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def message_id(text):
    """The message id of a text the game shows, or None when it is not words."""
    if not text or not LETTER.search(text):
        return None
    if PLACEHOLDER.search(text):
        return text  # already written with placeholders (a Msg("Room {0}") in code)
    counter = itertools.count()
    return DIGITS.sub(lambda _: "{%d}" % next(counter), text)


def scene_texts(path):
    """(object path, text, box, font) of every Text component of a scene file, in tree order."""
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    out = []

    def walk(obj, parent):
        here = f"{parent}/{obj.get('name', '')}" if parent else obj.get("name", "")
        size = None
        texts = []
        for comp in obj.get("components", []):
            if comp.get("type") == "RectTransform":
                # Between stretched anchors the size depends on the parent: no box to tell.
                if comp.get("anchorMin") == comp.get("anchorMax"):
                    size = comp.get("sizeDelta")
            elif comp.get("type") == "Text":
                texts.append(comp)
        for comp in texts:
            box = None
            if size:
                box = "%gx%g at %g" % (size[0], size[1], comp.get("fontSize", 0))
            out.append((here, comp.get("text", ""), box, comp.get("font") or DEFAULT_FONT))
        for child in obj.get("children", []):
            walk(child, here)

    for obj in scene.get("objects", []):
        walk(obj, "")
    return out


def credits_headings(path):
    """(line number, heading) of each "## " heading, as the credits list shows it (no ` or *)."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if line.startswith("## "):
                out.append((number, line[3:].strip().replace("`", "").replace("*", "")))
    return out


def desktop_texts(path):
    """(line number, key, value) of each translated key of a menu entry template."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            key, sep, value = line.rstrip("\n").partition("=")
            if sep and key in DESKTOP_KEYS and value:
                out.append((number, key, value))
    return out


def metainfo_texts(path):
    """(element path, text) of each translated element of a metadata template, whitespace collapsed as
    msgfmt collapses it."""
    import xml.etree.ElementTree as ET
    root = ET.parse(path).getroot()
    out = []
    for selector in METAINFO_PATHS:
        for element in root.findall(selector):
            if element.get("translate") == "no":
                continue
            text = " ".join("".join(element.itertext()).split())
            out.append((f"{root.tag}/{selector.replace('//', '/')}", text))
    return out


# C++ tokens that matter for finding Msg("..."): comments and literals are
# skipped whole so that a "Msg(" inside them is not taken for a call.
CPP_TOKEN = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|[A-Za-z_]\w*|\S',
    re.S,
)
CPP_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}


def unescape_cpp(body, where):
    """The text of a literal's body; only the plain escapes, so the source shows the text as it reads."""
    out = []
    i = 0
    while i < len(body):
        if body[i] != "\\":
            out.append(body[i])
            i += 1
            continue
        e = body[i + 1]
        if e not in CPP_ESCAPES:
            raise ValueError(f"{where}: escape \\{e} in a Msg text: write the character itself")
        out.append(CPP_ESCAPES[e])
        i += 2
    return "".join(out)


def msg_literals(path):
    """(line number, text) of each Msg("...") in a C++ file; adjacent literals join as in C++."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    tokens = [(m.group(0), m.start()) for m in CPP_TOKEN.finditer(source)]
    out = []
    for i, (tok, pos) in enumerate(tokens):
        if tok != "Msg" or i + 2 >= len(tokens) or tokens[i + 1][0] != "(":
            continue
        if i > 0 and tokens[i - 1][0] in (".", ">"):
            continue  # a member called Msg, not the wrapper
        j = i + 2
        parts = []
        while j < len(tokens) and tokens[j][0].startswith('"'):
            parts.append(tokens[j][0][1:-1])
            j += 1
        if not parts or j >= len(tokens) or tokens[j][0] != ")":
            continue  # Msg(name): not a literal, nothing to extract
        line = source.count("\n", 0, pos) + 1
        where = f"{rel(path)}:{line}"
        out.append((line, "".join(unescape_cpp(p, where) for p in parts)))
    return out


def collect():
    """Every message, in a fixed order: scenes by file name and tree order, the credits, then the code."""
    messages = {}

    def add(text, reference, box=None, font=DEFAULT_FONT, note=None):
        msgid = message_id(text)
        if msgid is None:
            return
        messages.setdefault(msgid, Message(msgid)).add(reference, box, font, note)

    scenes = sorted(glob.glob(os.path.join(ASSETS, "scenes", "**", "*.json"), recursive=True))
    for path in scenes:
        for obj_path, text, box, font in scene_texts(path):
            add(text, f"{rel(path)}:{obj_path}", box, font)
    for line, heading in credits_headings(CREDITS):
        add(heading, f"{rel(CREDITS)}:{line}")
    sources = sorted(p for p in glob.glob(os.path.join(SRC, "**", "*"), recursive=True)
                     if p.endswith((".cpp", ".h")))
    for path in sources:
        for line, text in msg_literals(path):
            add(text, f"{rel(path)}:{line}")
    for line, key, value in desktop_texts(DESKTOP):
        note = "the menu entry's keywords: words for a search, each ending in ;" if key == "Keywords" else \
            "shown by the desktop's menu"
        add(value, f"{rel(DESKTOP)}:{line}", font=None, note=note)
    for element, text in metainfo_texts(METAINFO):
        add(text, f"{rel(METAINFO)}:{element}", font=None, note="shown by the software centre")
    return list(messages.values())


def po_quote(s):
    """s as one PO string literal (gettext's escapes)."""
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n")
    return f'"{s}"'


def po_string(keyword, s):
    """A keyword line; a text with line breaks is split after each, as gettext writes it."""
    if "\n" not in s.rstrip("\n"):
        return f"{keyword} {po_quote(s)}\n"
    pieces = s.split("\n")
    lines = [p + "\n" for p in pieces[:-1]] + ([pieces[-1]] if pieces[-1] else [])
    return f'{keyword} ""\n' + "".join(po_quote(p) + "\n" for p in lines)


def pot_text(messages):
    out = ["# Messages of Tidy Rooms: every text the game shows, in English.\n",
           "# Written by tools/lang/extract.py; do not edit by hand (see docs/translating.md).\n",
           'msgid ""\n', 'msgstr ""\n']
    out += [po_quote(line + "\n") + "\n" for line in POT_HEADER.rstrip("\n").split("\n")]
    for m in messages:
        out.append("\n")
        if m.boxes:
            out.append(f"#. box {', '.join(m.boxes)}\n")
        out += [f"#. {n}\n" for n in m.notes]
        out += [f"#: {r}\n" for r in m.references]
        if PLACEHOLDER.search(m.msgid):
            out.append("#, python-brace-format\n")
        out.append(po_string("msgid", m.msgid))
        out.append('msgstr ""\n')
    return "".join(out)


# --- reading catalogues -------------------------------------------------------

class PoEntry:
    def __init__(self, line):
        self.line = line  # where the entry starts
        self.msgid = None
        self.msgstr = None
        self.flags = set()
        self.obsolete = False


PO_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')
PO_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def po_unquote(literal, where):
    out = []
    i = 0
    while i < len(literal):
        c = literal[i]
        if c == "\\":
            e = literal[i + 1] if i + 1 < len(literal) else ""
            if e not in PO_ESCAPES:
                raise ValueError(f"{where}: unknown escape \\{e}")
            out.append(PO_ESCAPES[e])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """(entries, problems) of a catalogue: the header is the entry with msgid ""."""
    entries, problems = [], []
    entry, field = None, None
    name = rel(path)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except (OSError, UnicodeDecodeError) as e:
        return [], [f"{name}: cannot be read as UTF-8 ({e})"]

    def finish():
        nonlocal entry, field
        if entry is not None:
            if entry.msgid is None or entry.msgstr is None:
                problems.append(f"{name}:{entry.line}: an entry without msgid or msgstr")
            else:
                entries.append(entry)
        entry, field = None, None

    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        where = f"{name}:{number}"
        if not line:
            finish()
            continue
        obsolete = line.startswith("#~")
        if obsolete:
            line = line[2:].strip()
        elif line.startswith("#"):
            if entry is not None and entry.msgid is not None:
                finish()  # comments open the next entry
            if entry is None:
                entry = PoEntry(number)
            if line.startswith("#,"):
                entry.flags |= {f.strip() for f in line[2:].split(",") if f.strip()}
            continue
        if entry is None:
            entry = PoEntry(number)
        entry.obsolete |= obsolete
        for keyword in ("msgctxt", "msgid_plural", "msgid", "msgstr[", "msgstr"):
            if line.startswith(keyword):
                if keyword in ("msgctxt", "msgid_plural", "msgstr["):
                    problems.append(f"{where}: {keyword.rstrip('[')} is not used by the game's catalogues")
                    field = None
                    break
                if keyword == "msgid" and entry.msgid is not None:
                    finish()
                    entry = PoEntry(number)
                    entry.obsolete = obsolete
                m = PO_STRING.match(line[len(keyword):].strip())
                if not m:
                    problems.append(f"{where}: {keyword} without a quoted string")
                    field = None
                    break
                field = keyword
                try:
                    setattr(entry, field, po_unquote(m.group(1), where))
                except ValueError as e:
                    problems.append(str(e))
                break
        else:
            m = PO_STRING.match(line)
            if m and field:
                try:
                    setattr(entry, field, getattr(entry, field) + po_unquote(m.group(1), where))
                except ValueError as e:
                    problems.append(str(e))
            else:
                problems.append(f"{where}: not a line of a catalogue: {raw!r}")
    finish()
    return entries, problems


def font_characters(path):
    """Every character a font has a glyph for, as fontconfig reads it."""
    run = subprocess.run(["fc-query", "--format=%{charset}", path], capture_output=True, text=True, check=True)
    chars = set()
    for span in run.stdout.split():  # hexadecimal code points and ranges: "20-7e a0-17e 192"
        first, _, last = span.partition("-")
        chars.update(chr(c) for c in range(int(first, 16), int(last or first, 16) + 1))
    return chars


def language_names(path):
    """The languages' own names as the code writes them ({"fr", "Fran\\xC3\\xA7" "ais"}), or none without the file."""
    try:
        with open(path, encoding="utf-8") as f:
            source = f.read()
    except OSError:
        return []
    out = []
    for m in re.finditer(r'\{"[a-z]{2}",\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\}', source):
        body = "".join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(1)))
        out.append(codecs.escape_decode(body.encode("utf-8"))[0].decode("utf-8"))
    return out


def font_problems(assets, messages=None):
    """Each text the game draws that has a character its font (assets/<font>.ttf) has no glyph for:
    every message and its translations in the catalogues, the scenes' texts without words, the
    credits (shown whole) and the languages' own names."""
    glyphs = {}
    problems = []

    def test(where, text, fonts):
        for font in sorted(fonts):
            if font not in glyphs:
                path = os.path.join(assets, font + ".ttf")
                try:
                    glyphs[font] = font_characters(path)
                except (OSError, subprocess.CalledProcessError):
                    problems.append(f"{where}: no font {rel(path)} to draw {text!r} with")
                    glyphs[font] = None
            if glyphs[font] is None:
                continue
            missing = sorted(set(text) - glyphs[font] - {"\n"})
            if missing:
                problems.append(f"{where}: {text!r} has characters {font} cannot draw: "
                                + " ".join(f"U+{ord(c):04X}" for c in missing))

    if not shutil.which("fc-query"):
        return ["fc-query (Debian package fontconfig) is missing, so the fonts cannot be checked: run tools/setup.sh"]
    messages = collect() if messages is None else messages
    fonts_of = {m.msgid: m.fonts for m in messages}
    for m in messages:
        test(m.references[0], m.msgid, m.fonts)
    for path in sorted(glob.glob(os.path.join(LANG_DIR, "*.po"))):
        for e in read_po(path)[0]:
            if e.msgid and e.msgstr and not e.obsolete and e.msgid in fonts_of:
                test(f"{rel(path)}:{e.line}", e.msgstr, fonts_of[e.msgid])
    for path in sorted(glob.glob(os.path.join(ASSETS, "scenes", "**", "*.json"), recursive=True)):
        for obj_path, text, _, font in scene_texts(path):
            if message_id(text) is None:
                test(f"{rel(path)}:{obj_path}", text, {font})
    with open(CREDITS, encoding="utf-8") as f:
        test(rel(CREDITS), f.read(), {DEFAULT_FONT})
    for name in language_names(LANGUAGES):
        test(rel(LANGUAGES), name, {DEFAULT_FONT})
    return problems


def placeholders(s):
    return sorted(PLACEHOLDER.findall(s))


def check_catalogue(path, pot_ids):
    """Every problem of one catalogue against the template's message ids (its characters: font_problems)."""
    entries, problems = read_po(path)
    name = rel(path)
    code = os.path.splitext(os.path.basename(path))[0]
    header = next((e for e in entries if e.msgid == "" and not e.obsolete), None)
    if header is None:
        problems.append(f"{name}: no header entry (msgid \"\")")
    else:
        fields = dict(line.split(":", 1) for line in header.msgstr.split("\n") if ":" in line)
        if fields.get("Language", "").strip() != code:
            problems.append(f"{name}: header Language is {fields.get('Language', '').strip()!r}, not {code!r}")
        if "charset=utf-8" not in fields.get("Content-Type", "").replace(" ", "").lower():
            problems.append(f"{name}: header Content-Type must say charset=UTF-8")
    seen = set()
    for e in entries:
        if e.msgid == "":
            continue
        where = f"{name}:{e.line}"
        if e.obsolete:
            problems.append(f"{where}: obsolete entry {e.msgid!r}: remove it (msgattrib --no-obsolete)")
            continue
        if e.msgid in seen:
            problems.append(f"{where}: {e.msgid!r} is in the catalogue twice")
        seen.add(e.msgid)
        if e.msgid not in pot_ids:
            problems.append(f"{where}: {e.msgid!r} is not a message of the game (not in messages.pot)")
        elif "fuzzy" in e.flags:
            problems.append(f"{where}: {e.msgid!r} is marked fuzzy: check the translation and drop the mark")
        elif not e.msgstr:
            problems.append(f"{where}: {e.msgid!r} is not translated")
        elif placeholders(e.msgid) != placeholders(e.msgstr):
            problems.append(f"{where}: {e.msgstr!r} must keep the placeholders {' '.join(placeholders(e.msgid))} "
                            f"of {e.msgid!r}, each once")
    for msgid in pot_ids:
        if msgid not in seen:
            problems.append(f"{name}: {msgid!r} is missing (run msgmerge, see docs/translating.md)")
    msgfmt = shutil.which("msgfmt")
    if msgfmt:
        run = subprocess.run([msgfmt, "--check", "-o", os.devnull, path], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            problems.append(f"{name}: msgfmt --check:\n{run.stderr.strip()}")
    return problems


def check():
    problems = []
    messages = collect()
    expected = pot_text(messages)
    try:
        with open(POT_PATH, encoding="utf-8") as f:
            committed = f.read()
    except OSError:
        committed = None
    if committed != expected:
        pot_ids = [m.msgid for m in messages]
        committed_ids = [e.msgid for e in read_po(POT_PATH)[0] if e.msgid] if committed is not None else None
        if committed_ids == pot_ids:
            # A moved or resized text: the catalogues still fit, only the notes of the template are old.
            problems.append(f"{rel(POT_PATH)} is stale (a text's place or box changed): run tools/lang/extract.py")
        else:
            problems.append(f"{rel(POT_PATH)} is stale (messages changed): run tools/lang/extract.py, then "
                            "msgmerge each catalogue and translate (docs/translating.md)")
    pot_ids = [m.msgid for m in messages]
    problems += font_problems(ASSETS, messages)
    catalogues = sorted(glob.glob(os.path.join(LANG_DIR, "*.po")))
    for path in catalogues:
        problems += check_catalogue(path, pot_ids)
    for p in problems:
        print(p)
    print(f"{len(pot_ids)} messages, {len(catalogues)} catalogues: "
          f"{'all complete' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


def main(argv):
    if argv == ["--check"]:
        return check()
    if len(argv) == 2 and argv[0] == "--fonts":
        problems = font_problems(os.path.abspath(argv[1]))
        for p in problems:
            print(p)
        print(f"fonts in {argv[1]}: {'every text drawable' if not problems else f'{len(problems)} problems'}")
        return 1 if problems else 0
    if argv:
        print(__doc__)
        return 2
    os.makedirs(LANG_DIR, exist_ok=True)
    messages = collect()
    with open(POT_PATH, "w", encoding="utf-8", newline="\n") as f:
        f.write(pot_text(messages))
    print(f"{rel(POT_PATH)}: {len(messages)} messages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
