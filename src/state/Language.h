#pragma once
// The player's language: English (the texts as the scenes and the code
// write them) or one of the translated catalogues, assets/lang/<code>.po.
// It is picked from the device's preferred locales at the first start,
// kept under "Language" in the settings store, and changed in the settings
// pop-up. Translation happens in one place: the run installs the
// catalogue as the engine's text lookup, so every Text shows the
// translation of what it was given, and a change of language reaches every
// text at once.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/PoFile.h"

namespace tidy {

class Engine;

struct LanguageInfo {
    std::string_view code;     // two letters, as stored under "Language"
    std::string_view ownName;  // the language's name in itself, shown untranslated
};

inline constexpr std::array<LanguageInfo, 5> kLanguages{{
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Fran\xC3\xA7" "ais"},
    {"es", "Espa\xC3\xB1" "ol"},
    {"hr", "Hrvatski"},
}};

// The language of code, or null when the game has no such language.
const LanguageInfo* FindLanguage(std::string_view code);
// The first of the preferred locales ("de-DE", "fr_CA", "ES") whose language
// code the game has, else English.
const LanguageInfo& LanguageForLocales(const std::vector<std::string>& locales);

// english as catalogue translates it: its own entry, else, for a text with
// numbers ("Room 3"), the entry with each run of digits as a placeholder
// ("Room {0}") filled with the same numbers; english itself when neither is
// there.
std::string TranslateMessage(const MessageCatalogue& catalogue, const std::string& english);

// The run's language and its catalogue; one per engine (a service).
class RunLanguage {
public:
    const LanguageInfo& language() const { return *language_; }
    const MessageCatalogue& catalogue() const { return catalogue_; }
    // english in the run's language; english itself where the catalogue has
    // no translation (and always in English).
    std::string Translate(const std::string& english) const;

    // The run's language of engine (English until StartLanguage).
    static RunLanguage& Of(Engine& engine);
    // At the start of a run: the stored language, else the one of the
    // device's preferred locales, which is then stored. A stored value that
    // is not one of kLanguages is one log line and English.
    static void Start(Engine& engine);
    // Switches the run to language: its catalogue is read (a missing or
    // damaged file: a log line, and the texts it lacks stay English), every
    // text follows from the next frame, and the choice is stored and saved.
    static void Choose(Engine& engine, const LanguageInfo& language);

private:
    void Use(Engine& engine, const LanguageInfo& language);

    const LanguageInfo* language_ = &kLanguages[0];
    MessageCatalogue catalogue_;
};

// pattern with each "{N}" replaced by args[N] ("Room {0}", {"3"} -> "Room 3");
// a placeholder without an argument stays as written.
std::string FormatMessage(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace tidy
