#include "content/PoFile.h"

#include <optional>

#include "tidy/log.h"

namespace tidy {

namespace {

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The C-like string of a .po line, `"..."` with backslash escapes and
// nothing after it; the reason when it is not one.
std::optional<std::string> QuotedString(std::string_view s, std::string& why) {
    s = TrimRight(TrimLeft(s));
    if (s.size() < 2 || s.front() != '"') {
        why = "a quoted string was expected";
        return std::nullopt;
    }
    // The C escapes a .po file may hold: the letter after the backslash and
    // what it stands for.
    constexpr std::string_view kLetters = "ntrabfv\"\\";
    constexpr std::string_view kChars = "\n\t\r\a\b\f\v\"\\";
    std::string out;
    s.remove_prefix(1);
    for (std::size_t stop = s.find_first_of("\\\""); stop != std::string_view::npos && s[stop] == '\\';
         stop = s.find_first_of("\\\"")) {
        out.append(s.substr(0, stop));
        if (stop + 1 == s.size()) break;  // a backslash last: no closing quote
        const std::size_t k = kLetters.find(s[stop + 1]);
        if (k == std::string_view::npos) {
            why = std::string("unknown escape \\") + s[stop + 1];
            return std::nullopt;
        }
        out += kChars[k];
        s.remove_prefix(stop + 2);
    }
    const std::size_t quote = s.find('"');
    if (quote == std::string_view::npos || quote + 1 != s.size()) {
        why = quote == std::string_view::npos ? "the string has no closing quote" : "text after the closing quote";
        return std::nullopt;
    }
    out.append(s.substr(0, quote));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

class PoParser {
public:
    PoParser(MessageCatalogue& out, const std::function<void(int, const std::string&)>& warn) : out_(out), warn_(warn) {}

    void Line(int lineNo, std::string_view raw) {
        std::string_view line = TrimRight(TrimLeft(raw));
        if (line.empty()) return Finish();
        if (line.front() == '#') {
            if (e_.hasId || e_.hasStr) Finish();  // a comment starts the next entry
            Begin(lineNo);
            if (StartsWith(line, "#~")) e_.obsolete = true;
            else if (StartsWith(line, "#,") && line.find("fuzzy") != std::string_view::npos) e_.fuzzy = true;
            return;
        }
        if (line.front() == '"') {
            if (e_.field == Field::none) return Fail(lineNo, "a continued string with no keyword before it");
            return Append(lineNo, line);
        }
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space);
        if (keyword == "msgctxt" || keyword == "msgid") {
            if (e_.hasStr || (keyword == "msgid" && e_.hasId)) Finish();
            Begin(lineNo);
            if (keyword == "msgctxt") {
                e_.hasContext = true;
                e_.field = Field::ignored;
            } else {
                e_.hasId = true;
                e_.field = Field::id;
            }
        } else if (keyword == "msgid_plural") {
            if (!e_.hasId || e_.hasStr) return Fail(lineNo, "msgid_plural without a msgid before it");
            e_.field = Field::ignored;
        } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
            if (!e_.hasId) return Fail(lineNo, "msgstr without a msgid before it");
            e_.hasStr = true;
            e_.field = Field::str;
        } else if (StartsWith(keyword, "msgstr[")) {
            if (!e_.hasStr) return Fail(lineNo, "a plural form before msgstr[0]");
            e_.field = Field::ignored;
        } else {
            return Fail(lineNo, "a line of no known form");
        }
        Append(lineNo, rest);
    }

    // Ends the last entry.
    void End() { Finish(); }

private:
    enum class Field { none, id, str, ignored };
    struct Entry {
        int startLine = 0;
        bool hasId = false, hasStr = false, hasContext = false, fuzzy = false, obsolete = false, bad = false;
        Field field = Field::none;
        std::string id, str;
    };

    void Begin(int lineNo) {
        if (e_.startLine == 0) e_.startLine = lineNo;
    }
    // Adds the string of a line to the field being read.
    void Append(int lineNo, std::string_view quoted) {
        if (e_.bad) return;
        std::string why;
        std::optional<std::string> s = QuotedString(quoted, why);
        if (!s) return Fail(lineNo, why);
        if (e_.field == Field::id) e_.id += *s;
        else if (e_.field == Field::str) e_.str += *s;
    }
    // The entry is left out; the lines up to the next entry are read but
    // change nothing.
    void Fail(int lineNo, const std::string& why) {
        if (!e_.bad && !e_.obsolete) warn_(lineNo, why + "; the entry is left out");
        e_.bad = true;
        if (e_.startLine == 0) e_.startLine = lineNo;
    }
    void Finish() {
        Entry e = std::move(e_);
        e_ = Entry{};
        if (e.bad || e.obsolete || (!e.hasId && !e.hasStr)) return;
        if (!e.hasStr) return warn_(e.startLine, "msgid without msgstr; the entry is left out");
        if (e.id.empty() || e.fuzzy || e.hasContext || e.str.empty()) return;  // header, guess, or not translated
        if (!IsUtf8(e.id) || !IsUtf8(e.str)) return warn_(e.startLine, "not UTF-8 text; the entry is left out");
        if (!out_.translations.emplace(std::move(e.id), std::move(e.str)).second)
            warn_(e.startLine, "a second entry for the same msgid; the first one stays");
    }

    MessageCatalogue& out_;
    const std::function<void(int, const std::string&)>& warn_;
    Entry e_;
};

}  // namespace

const std::string* MessageCatalogue::Find(const std::string& english) const {
    auto it = translations.find(english);
    return it == translations.end() ? nullptr : &it->second;
}

MessageCatalogue ParsePoText(std::string_view text, const std::function<void(int lineNo, const std::string& why)>& warn) {
    MessageCatalogue out;
    PoParser parser(out, warn);
    if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        parser.Line(++lineNo, text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    parser.End();
    return out;
}

FileResult<MessageCatalogue> LoadPoFile(const std::string& path) {
    FileResult<std::string> text = ReadTextFile(path);
    if (!text) return {std::nullopt, text.error};
    const std::string name = path.substr(path.find_last_of('/') + 1);
    MessageCatalogue catalogue = ParsePoText(*text.value, [&](int lineNo, const std::string& why) {
        LogWarning(name + " line " + std::to_string(lineNo) + ": " + why);
    });
    return {std::move(catalogue), {}};
}

}  // namespace tidy
