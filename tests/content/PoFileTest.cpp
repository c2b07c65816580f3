// Reading a language's catalogue: what a .po file's entries give, and what
// a damaged entry costs (one warning with its line, that entry alone).

#include <gtest/gtest.h>

#include <fstream>

#include "content/PoFile.h"
#include "test_support.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

// One call of the parser's warning callback. The line is compared with the case; the first reason
// is printed if the comparison fails.
struct Warning {
    int line;
    std::string why;
};

struct PoCase {
    std::string name;
    std::string text;
    std::map<std::string, std::string> expected;
    // Counted from 1. Empty means the text must be read without a warning, even if entries are
    // left out.
    std::vector<int> warnedLines;  // the lines the warnings name, in order
};

class PoParseTest : public ::testing::TestWithParam<PoCase> {};

TEST_P(PoParseTest, GivesTheTranslatedEntriesAndWarnsOncePerBadEntry) {
    std::vector<Warning> warnings;
    MessageCatalogue c = ParsePoText(GetParam().text, [&](int line, const std::string& why) { warnings.push_back({line, why}); });
    // Copied into a sorted map, so the comparison and its printout do not depend on the order in
    // which the catalogue keeps its entries.
    std::map<std::string, std::string> got(c.translations.begin(), c.translations.end());
    EXPECT_EQ(got, GetParam().expected);
    std::vector<int> lines;
    for (const Warning& w : warnings) lines.push_back(w.line);
    EXPECT_EQ(lines, GetParam().warnedLines) << (warnings.empty() ? "" : warnings.front().why);
}

const std::string kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Language: de\\n\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PoParseTest,
    ::testing::Values(
        PoCase{"header and plain entries",
               kHeader + "#: Home.json Canvas/BtnSettings\nmsgid \"Settings\"\nmsgstr \"Einstellungen\"\n\nmsgid \"Map\"\nmsgstr \"Karte\"\n",
               {{"Settings", "Einstellungen"}, {"Map", "Karte"}}, {}},
        PoCase{"continued lines and escapes",
               "msgid \"\"\n\"Two \\\"words\\\"\\n\"\n\"and a tab\\t\\\\\"\nmsgstr \"Zwei\\n\"\n\"Wörter\"\n",
               {{"Two \"words\"\nand a tab\t\\", "Zwei\nWörter"}}, {}},
        PoCase{"fuzzy, untranslated and obsolete entries are left out quietly",
               "#, fuzzy\nmsgid \"Map\"\nmsgstr \"Karte?\"\n\nmsgid \"Stay\"\nmsgstr \"\"\n\n#~ msgid \"Old\"\n#~ msgstr \"Alt\"\n\n"
               "msgid \"Quit\"\nmsgstr \"Beenden\"\n",
               {{"Quit", "Beenden"}}, {}},
        PoCase{"entries without a blank line between them", "msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\nmsgstr \"b\"\n",
               {{"A", "a"}, {"B", "b"}}, {}},
        PoCase{"a plural entry gives its first form, a context entry nothing",
               "msgid \"One room\"\nmsgid_plural \"{0} rooms\"\nmsgstr[0] \"Ein Zimmer\"\nmsgstr[1] \"{0} Zimmer\"\n\n"
               "msgctxt \"menu\"\nmsgid \"Map\"\nmsgstr \"Karte\"\n",
               {{"One room", "Ein Zimmer"}}, {}},
        PoCase{"CRLF lines and a byte-order mark", "\xEF\xBB\xBFmsgid \"Map\"\r\nmsgstr \"Karte\"\r\n", {{"Map", "Karte"}}, {}},
        PoCase{"a bad escape costs its entry only",
               "msgid \"A\"\nmsgstr \"a\\q\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {2}},
        PoCase{"a missing closing quote", "msgid \"A\nmsgstr \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"text after the closing quote", "msgid \"A\" x\nmsgstr \"a\"\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"a line of no known form", "msgid \"A\"\nmsgstring \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {2}},
        PoCase{"a msgid without msgstr", "msgid \"A\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"a msgstr without msgid", "msgstr \"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"a continued string before any keyword", "\"a\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"text that is not UTF-8", "msgid \"A\"\nmsgstr \"\xFF\"\n\nmsgid \"B\"\nmsgstr \"b\"\n", {{"B", "b"}}, {1}},
        PoCase{"a second entry for the same msgid keeps the first", "msgid \"A\"\nmsgstr \"a\"\n\nmsgid \"A\"\nmsgstr \"x\"\n",
               {{"A", "a"}}, {4}},
        PoCase{"an empty file", "", {}, {}}),
    CaseName{});

TEST(PoFile, AFileIsReadWithOneLogLineNamingFileAndLineForEachBadEntry) {
    TempDir dir;
    const std::string path = dir.str() + "/de.po";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << kHeader << "msgid \"Map\"\nmsgstr \"Karte\n\nmsgid \"Quit\"\nmsgstr \"Beenden\"\n";
    LogCapture log;
    FileResult<MessageCatalogue> read = LoadPoFile(path);
    ASSERT_TRUE(read) << read.error;
    // The damaged "Map" entry is left out and "Quit" after it is still read; the header does not
    // count as a translation.
    EXPECT_EQ(read.value->translations.size(), 1u);
    ASSERT_NE(read.value->Find("Quit"), nullptr);
    EXPECT_EQ(*read.value->Find("Quit"), "Beenden");
    EXPECT_EQ(read.value->Find("Map"), nullptr);
    EXPECT_EQ(log.Count("de.po line 7: the string has no closing quote"), 1) << ::testing::PrintToString(log.Lines());
    // With the count above, this shows that the damaged entry caused nothing but its one line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(PoFile, AMissingFileIsTheError) {
    TempDir dir;
    FileResult<MessageCatalogue> read = LoadPoFile(dir.str() + "/xx.po");
    // A damaged entry still gives a catalogue; a file that cannot be opened gives none, and the
    // caller must look at error.
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.error.empty());
}

}  // namespace
}  // namespace tidy::test
