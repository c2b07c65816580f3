#include "state/Language.h"

#include <memory>

#include "tidy/device.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "state/StoreKeys.h"
#include "tidy/settings.h"

namespace tidy {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

const LanguageInfo* FindLanguage(std::string_view code) {
    for (const LanguageInfo& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

const LanguageInfo& LanguageForLocales(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        // The language part: before "-", "_", "." or "@" ("de-DE", "de_AT.UTF-8").
        std::string code;
        for (char c : locale) {
            if (c == '-' || c == '_' || c == '.' || c == '@') break;
            code += Lower(c);
        }
        if (const LanguageInfo* l = FindLanguage(code)) return *l;
    }
    return kLanguages[0];
}

std::string TranslateMessage(const MessageCatalogue& catalogue, const std::string& english) {
    if (const std::string* t = catalogue.Find(english)) return *t;
    // The catalogues hold one message for all numbers: "Room {0}", "Day {0}".
    std::string pattern;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < english.size();) {
        if (english[i] < '0' || english[i] > '9') {
            pattern += english[i++];
            continue;
        }
        const std::size_t start = i;
        while (i < english.size() && english[i] >= '0' && english[i] <= '9') ++i;
        pattern += '{';
        pattern += std::to_string(numbers.size());
        pattern += '}';
        numbers.push_back(english.substr(start, i - start));
    }
    const std::string* t = numbers.empty() ? nullptr : catalogue.Find(pattern);
    return t ? FormatMessage(*t, numbers) : english;
}

std::string RunLanguage::Translate(const std::string& english) const { return TranslateMessage(catalogue_, english); }

RunLanguage& RunLanguage::Of(Engine& engine) {
    return engine.services().AddOnce<RunLanguage>([] { return std::make_unique<RunLanguage>(); });
}

void RunLanguage::Start(Engine& engine) {
    Settings& store = engine.settings();
    const LanguageInfo* language = nullptr;
    if (store.HasKey(store_keys::kLanguage)) {
        const std::string stored = store.GetString(store_keys::kLanguage);
        language = FindLanguage(stored);
        if (!language) {
            LogWarning(std::string("Settings: \"") + store_keys::kLanguage + "\" holds \"" + stored +
                       "\", not a language of the game; the texts are English");
            language = &kLanguages[0];
        }
    } else {
        language = &LanguageForLocales(engine.device().PreferredLocales());
        store.SetString(store_keys::kLanguage, language->code);
    }
    Of(engine).Use(engine, *language);
}

void RunLanguage::Choose(Engine& engine, const LanguageInfo& language) {
    Of(engine).Use(engine, language);
    engine.settings().SetString(store_keys::kLanguage, language.code);
    engine.settings().Save();
}

void RunLanguage::Use(Engine& engine, const LanguageInfo& language) {
    language_ = &language;
    catalogue_ = {};
    if (language.code != kLanguages[0].code) {
        const std::string file = "lang/" + std::string(language.code) + ".po";
        FileResult<MessageCatalogue> read = LoadPoFile(engine.resources().FilePath(file));
        if (read) catalogue_ = std::move(*read.value);
        else LogWarning("Language: " + file + ": " + read.error + "; the texts stay English");
    }
    // English from the start leaves the texts exactly as given, untouched;
    // after another language the lookup (now finding nothing) gives them back.
    if (language.code == kLanguages[0].code && engine.textLookupVersion() == 0) return;
    engine.SetTextLookup([this](const std::string& given) { return Translate(given); });
}

std::string FormatMessage(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos && close > i + 1) {
            const std::string_view number = pattern.substr(i + 1, close - i - 1);
            std::size_t n = 0;
            bool digits = number.size() <= 2;
            for (char c : number) {
                digits = digits && c >= '0' && c <= '9';
                n = n * 10 + static_cast<std::size_t>(c - '0');
            }
            if (digits && n < args.size()) {
                out += args[n];
                i = close;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace tidy
