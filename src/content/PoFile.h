#pragma once
// Reading a message catalogue of one language: a GNU gettext .po file
// (UTF-8) into English text -> translation. Only what the game's catalogues
// use is read: msgid and msgstr with their continuation lines, the usual
// backslash escapes, comments. Fuzzy entries (translators' guesses), the
// header, obsolete "#~" entries and untranslated ones are left out, so the
// game shows the English text for them. A plural entry contributes its
// first form; an entry with a context is left out (the game's texts have
// none).

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tidy/resources.h"

namespace tidy {

struct MessageCatalogue {
    // English text (the msgid) -> its translation; never an empty one.
    std::unordered_map<std::string, std::string> translations;

    // The translation of english, or null when the catalogue has none.
    const std::string* Find(const std::string& english) const;
};

// Parses the text of a .po file. An entry that cannot be read (a line of
// no known form, a bad escape or quote, text that is not UTF-8, a msgid
// without msgstr, a second entry for the same msgid) costs one call of warn
// with the line it starts or fails at, and only that entry is left out.
MessageCatalogue ParsePoText(std::string_view text, const std::function<void(int lineNo, const std::string& why)>& warn);

// Reads and parses a .po file; each bad entry is one log line naming the
// file and the line. A missing or unreadable file is the error.
FileResult<MessageCatalogue> LoadPoFile(const std::string& path);

}  // namespace tidy
