#!/usr/bin/env python3
"""Tests of tools/lang/extract.py on tiny files: what becomes a message, and what a catalogue check catches.

The ctest "LanguageExtractor" runs this.
"""
import contextlib
import io
import json
import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import extract  # noqa: E402

# Quicksand Bold cut to Basic Latin (and renamed, as its licence asks of a modified copy).
BASIC_LATIN_FONT = os.path.join(extract.ROOT, "tests", "fixtures", "fonts", "BasicLatin.ttf")

HEADER = textwrap.dedent('''\
    msgid ""
    msgstr ""
    "Project-Id-Version: Tidy Rooms\\n"
    "PO-Revision-Date: 2026-12-24 12:00+0000\\n"
    "Last-Translator: Tidy Rooms translators\\n"
    "Language-Team: German\\n"
    "Language: de\\n"
    "MIME-Version: 1.0\\n"
    "Content-Type: text/plain; charset=UTF-8\\n"
    "Content-Transfer-Encoding: 8bit\\n"

    ''')
GOOD = HEADER + textwrap.dedent('''\
    #: assets/scenes/Map.json:Canvas/Rooms/ButtonPlayRoom1/Label
    #, python-brace-format
    msgid "Room {0}"
    msgstr "Zimmer {0}"

    msgid "Close"
    msgstr "Schlie\u00dfen"

    msgid ""
    "Two\\n"
    "lines"
    msgstr ""
    "Zwei\\n"
    "Zeilen"
    ''')
POT_IDS = ["Room {0}", "Close", "Two\nlines"]


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path


class MessageIds(unittest.TestCase):
    def test_what_becomes_a_message(self):
        cases = [
            ("Close", "Close"),
            ("Room 3", "Room {0}"),
            ("Watch a video for 60 more seconds?", "Watch a video for {0} more seconds?"),
            ("From 2 to 10", "From {0} to {1}"),
            ("Room {0}", "Room {0}"),  # written with its placeholder in the code
            ("4:45", None),
            ("0", None),
            ("/", None),
            ("", None),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(extract.message_id(text), expected)


class SceneTexts(Files):
    def test_texts_in_tree_order_with_their_boxes(self):
        path = self.write("Tiny.json", json.dumps({"objects": [{"name": "Canvas", "components": [], "children": [
            {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [620, 100]},
                                             {"type": "Text", "text": "Settings", "fontSize": 60,
                                              "font": "fonts/DejaVuSans"}]},
            {"name": "Row", "children": [
                {"name": "Count", "components": [{"type": "Text", "text": "Room 2"}]}]}]}]}))
        self.assertEqual(extract.scene_texts(path),
                         [("Canvas/Title", "Settings", "620x100 at 60", "fonts/DejaVuSans"),
                          ("Canvas/Row/Count", "Room 2", None, extract.DEFAULT_FONT)])


class CodeLiterals(Files):
    def test_only_real_calls_with_literals(self):
        path = self.write("a.cpp", textwrap.dedent('''\
            // Msg("in a comment") is no call
            /* nor Msg("in a block
               comment") */
            const char* s = "Msg(\\"inside a string\\")";
            std::string_view Msg(std::string_view text);  // the wrapper itself
            auto a = Msg("Video not available");
            auto b = Msg(
                "Room {0}");
            auto c = Msg("Say \\"hi\\"" " to all");
            auto d = other.Msg("a member, not the wrapper");
            auto e = Msg(kName);
            '''))
        self.assertEqual(extract.msg_literals(path),
                         [(6, "Video not available"), (7, "Room {0}"), (9, 'Say "hi" to all')])

    def test_unreadable_escape_is_refused(self):
        path = self.write("b.cpp", 'auto a = Msg("caf\\xc3\\xa9");\n')
        with self.assertRaises(ValueError):
            extract.msg_literals(path)


class DesktopTexts(Files):
    """The menu entry's and the metadata's texts: what msgfmt --desktop and --xml translate, as they read them."""

    def test_translated_keys_of_the_menu_entry(self):
        path = self.write("a.desktop.in", "[Desktop Entry]\nType=Application\nName=Tidy\nExec=tidy\n"
                                          "Comment=Clean up\nKeywords=a;b;\nIcon=@ID@\n")
        self.assertEqual(extract.desktop_texts(path), [(3, "Name", "Tidy"), (5, "Comment", "Clean up"),
                                                       (6, "Keywords", "a;b;")])

    def test_metadata_whitespace_collapsed_and_release_notes_left_out(self):
        path = self.write("a.metainfo.xml.in", textwrap.dedent('''\
            <component>
              <id>@ID@</id>
              <name>Tidy</name>
              <developer_name translate="no">Studio</developer_name>
              <description>
                <p>
                  Two   lines
                  of text.
                </p>
                <ul><li>One <em>item</em></li></ul>
              </description>
              <screenshots><screenshot><caption>A room</caption></screenshot></screenshots>
              <releases><release><description translate="no"><p>Notes</p></description></release></releases>
            </component>
            '''))
        self.assertEqual([text for _, text in extract.metainfo_texts(path)],
                         ["Tidy", "Two lines of text.", "One item", "A room"])


class Catalogues(Files):
    def problems(self, text, name="de.po", pot_ids=POT_IDS):
        return extract.check_catalogue(self.write(name, text), pot_ids)

    def test_a_complete_catalogue_passes(self):
        self.assertEqual(self.problems(GOOD), [])

    def test_reads_multi_line_strings_and_escapes(self):
        entries, problems = extract.read_po(self.write("de.po", GOOD))
        self.assertEqual(problems, [])
        self.assertEqual({e.msgid: e.msgstr for e in entries if e.msgid}["Two\nlines"], "Zwei\nZeilen")

    def test_each_fault_is_named(self):
        cases = [
            ("missing", GOOD.replace('msgid "Close"\nmsgstr "Schlie\u00dfen"\n', ""), "'Close' is missing"),
            ("untranslated", GOOD.replace('msgstr "Schlie\u00dfen"', 'msgstr ""'), "'Close' is not translated"),
            ("fuzzy", GOOD.replace('msgid "Close"', '#, fuzzy\nmsgid "Close"'), "'Close' is marked fuzzy"),
            ("extra", GOOD + '\nmsgid "Gone"\nmsgstr "Weg"\n', "'Gone' is not a message of the game"),
            ("obsolete", GOOD + '\n#~ msgid "Gone"\n#~ msgstr "Weg"\n', "obsolete entry 'Gone'"),
            ("twice", GOOD + '\nmsgid "Close"\nmsgstr "Zu"\n', "'Close' is in the catalogue twice"),
            ("placeholder lost", GOOD.replace('"Zimmer {0}"', '"Zimmer"'), "must keep the placeholders {0}"),
            ("placeholder changed", GOOD.replace('"Zimmer {0}"', '"Zimmer {1}"'), "must keep the placeholders {0}"),
            ("placeholder doubled", GOOD.replace('"Zimmer {0}"', '"Zimmer {0} {0}"'), "must keep"),
            ("wrong language", GOOD.replace("Language: de", "Language: fr"), "header Language is 'fr'"),
            ("no charset", GOOD.replace("charset=UTF-8", "charset=CHARSET"), "charset=UTF-8"),
            ("broken line", GOOD.replace('msgstr "Zimmer {0}"', 'msgstr Zimmer'), "msgstr without a quoted string"),
            ("plural", GOOD + '\nmsgid "a"\nmsgid_plural "b"\nmsgstr[0] "c"\n', "msgid_plural is not used"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                problems = self.problems(text)
                self.assertTrue(any(expected in p for p in problems), f"{expected!r} not in {problems}")

    def test_problems_say_file_and_line(self):
        text = GOOD.replace('msgstr "Schlie\u00dfen"', 'msgstr ""')
        line = text.split("\n").index('msgid "Close"') + 1
        problems = self.problems(text)
        self.assertTrue(any(f"/de.po:{line}: " in p for p in problems), problems)


class Fonts(unittest.TestCase):
    def test_reads_which_characters_the_game_font_has(self):
        chars = extract.font_characters(os.path.join(extract.ASSETS, extract.DEFAULT_FONT + ".ttf"))
        for c in "Aaz09?!\u00a0\u00e4\u00df\u00e9\u0153\u00f1\u00bf\u010d\u0107\u0111\u0161\u017e\u2019\u2026":
            self.assertIn(c, chars)
        for c in "\u202f\u0416\u3042":  # narrow no-break space, Cyrillic, kana: not in this font
            self.assertNotIn(c, chars)


class WholeCheck(Files):
    """--check on a tiny game: one scene, a credits file, one source file, one catalogue."""

    def setUp(self):
        super().setUp()
        root = self.dir.name
        for folder in ("assets/scenes", "assets/lang", "assets/fonts", "src", "tools/package"):
            os.makedirs(os.path.join(root, folder))
        os.symlink(os.path.join(extract.ASSETS, extract.DEFAULT_FONT + ".ttf"),
                   os.path.join(root, "assets", extract.DEFAULT_FONT + ".ttf"))
        self.scene = os.path.join(root, "assets/scenes/Tiny.json")
        self.write_scene(100)
        self.write("assets/CREDITS.md", "# Title\n\n## Fonts\n\nSomeone, somewhere.\n")
        self.write("src/a.cpp", 'auto t = Msg("Relax");\n')
        self.write("tools/package/tidy-rooms.desktop.in", "[Desktop Entry]\nName=Close\nExec=x\n")
        self.write("tools/package/tidy-rooms.metainfo.xml.in",
                   '<component><summary>Relax</summary><releases><release><description translate="no">'
                   '<p>Notes</p></description></release></releases></component>\n')
        for name in ("ASSETS", "LANG_DIR", "POT_PATH", "CREDITS", "SRC", "LANGUAGES", "DESKTOP", "METAINFO"):
            self.addCleanup(setattr, extract, name, getattr(extract, name))
        extract.ASSETS = os.path.join(root, "assets")
        extract.LANG_DIR = os.path.join(root, "assets/lang")
        extract.POT_PATH = os.path.join(root, "assets/lang/messages.pot")
        extract.CREDITS = os.path.join(root, "assets/CREDITS.md")
        extract.SRC = os.path.join(root, "src")
        extract.LANGUAGES = os.path.join(root, "src/Language.h")
        extract.DESKTOP = os.path.join(root, "tools/package/tidy-rooms.desktop.in")
        extract.METAINFO = os.path.join(root, "tools/package/tidy-rooms.metainfo.xml.in")
        with contextlib.redirect_stdout(io.StringIO()):
            extract.main([])
        self.write("assets/lang/de.po", HEADER + 'msgid "Close"\nmsgstr "Schlie\u00dfen"\n\n'
                   'msgid "Fonts"\nmsgstr "Schriften"\n\nmsgid "Relax"\nmsgstr "Relax"\n')

    def write_scene(self, width):
        with open(self.scene, "w", encoding="utf-8") as f:
            json.dump({"objects": [{"name": "Label", "components": [
                {"type": "RectTransform", "sizeDelta": [width, 80]}, {"type": "Text", "text": "Close", "fontSize": 44}]}]}, f)

    def check(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = extract.check()
        return status, out.getvalue()

    def test_fresh_template_and_complete_catalogue_pass(self):
        self.assertEqual(self.check(), (0, "3 messages, 1 catalogues: all complete\n"))

    def test_a_stale_template_fails_and_says_what_to_run(self):
        self.write_scene(120)  # the same text in a wider box
        status, out = self.check()
        self.assertEqual(status, 1)
        self.assertIn("messages.pot is stale (a text's place or box changed): run tools/lang/extract.py", out)
        self.write("src/a.cpp", 'auto t = Msg("Relax");\nauto u = Msg("Wait");\n')
        status, out = self.check()
        self.assertIn("messages.pot is stale (messages changed)", out)


    def test_a_character_a_cut_font_lacks_is_named_where_the_text_is(self):
        # The browser build's fonts keep whole Unicode blocks; this one keeps only Basic Latin.
        web = os.path.join(self.dir.name, "web")
        os.makedirs(os.path.join(web, "fonts"))
        os.symlink(BASIC_LATIN_FONT, os.path.join(web, extract.DEFAULT_FONT + ".ttf"))
        self.write("src/Language.h", '{"en", "English"},\n{"fr", "Fran\\xC3\\xA7" "ais"},\n')
        self.assertEqual(extract.font_problems(extract.ASSETS), [])  # the whole font draws them all
        self.assertEqual(extract.language_names(extract.LANGUAGES), ["English", "Fran\u00e7ais"])
        de = os.path.join(self.dir.name, "assets/lang/de.po")
        with open(de, encoding="utf-8") as f:
            line = f.read().split("\n").index('msgid "Close"') + 1
        problems = extract.font_problems(web)
        for expected in (f"{extract.rel(de)}:{line}: 'Schlie\u00dfen' has characters fonts/Quicksand-Bold "
                         "cannot draw: U+00DF",
                         "src/Language.h: 'Fran\u00e7ais' has characters fonts/Quicksand-Bold cannot draw: U+00E7"):
            self.assertTrue(any(p.endswith(expected) for p in problems), f"{expected!r} not in {problems}")
        self.assertEqual(len(problems), 2, problems)
        # The English text, the credits and a text without words are drawn too.
        cases = [
            ("message", "src/a.cpp", 'auto t = Msg("Relax \u2019n");\n', "U+2019"),
            ("credits", "assets/CREDITS.md", "# Title\n\n## Fonts\n\n\u00a9 Someone.\n", "U+00A9"),
            ("no words", "assets/scenes/Sign.json",
             json.dumps({"objects": [{"name": "Sign", "components": [{"type": "Text", "text": "\u00bd"}]}]}),
             "U+00BD"),
        ]
        for name, path, text, code in cases:
            with self.subTest(name):
                self.write(path, text)
                self.assertTrue(any(p.endswith("cannot draw: " + code) for p in extract.font_problems(web)))
        os.remove(os.path.join(web, extract.DEFAULT_FONT + ".ttf"))
        self.assertTrue(any("no font" in p for p in extract.font_problems(web)))


class Template(unittest.TestCase):
    def test_template_reads_back_as_its_messages(self):
        messages = [extract.Message("Close"), extract.Message('Say "hi"\nnow'), extract.Message("Room {0}")]
        for m in messages:
            m.add("assets/scenes/Home.json:Canvas/Label", "380x80 at 44")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "messages.pot")
            with open(path, "w", encoding="utf-8") as f:
                f.write(extract.pot_text(messages))
            entries, problems = extract.read_po(path)
        self.assertEqual(problems, [])
        self.assertEqual([e.msgid for e in entries if e.msgid], [m.msgid for m in messages])
        self.assertEqual([e.flags for e in entries if e.msgid][2], {"python-brace-format"})


if __name__ == "__main__":
    unittest.main()
