// The player's language through the real scenes: picked from the device's
// locales at the first start, kept under "Language", chosen in the
// settings' list (at home and in a room), and every text shown in it.

#include "screens_fixture.h"
#include "state/Language.h"
#include "state/StoreKeys.h"
#include "tidy/device.h"
#include "tidy/log.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

const std::string kSettings = "Canvas/PopUps/PopUpSettings";
const std::string kRows = kSettings + "/AnimationHolder/Body/ContentHolder/";
const std::string kList = "Canvas/PopUps/PopUpLanguage";
const std::string kChoices = kList + "/AnimationHolder/Body/ContentHolder/";

struct LanguageTest : ScreensFixture {
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    void OpenSettingsFromHome() {
        Click("Canvas/BtnSettings");
        engine->RunFor(0.5);
        ASSERT_TRUE(Shown(kSettings));
    }
    void OpenListAndChoose(const std::string& code) {
        Click(kRows + "RowLanguage");
        engine->RunFor(0.5);
        ASSERT_TRUE(Shown(kList));
        Click(kChoices + "Language_" + code);
        engine->RunFor(0.5);
    }
    std::string Stored() {
        engine->settings().Reload();
        return engine->settings().GetString(store_keys::kLanguage, "(none)");
    }
    // Every active text shows the translation of what it was given in the
    // catalogue of code (or what it was given, where the catalogue has
    // none); returns how many texts are translated.
    int ExpectEveryTextIn(const std::string& code) {
        MessageCatalogue catalogue;
        if (code != "en") {
            FileResult<MessageCatalogue> read = LoadPoFile(std::string(TIDY_SOURCE_ASSETS) + "/lang/" + code + ".po");
            EXPECT_TRUE(read) << read.error;
            if (read) catalogue = std::move(*read.value);
        }
        engine->StepFixed();
        int translated = 0;
        for (GameObject* o : engine->AllObjects(false))
            for (Text* t : o->GetComponents<Text>()) {
                const std::string given = t->givenText();
                EXPECT_EQ(t->text, TranslateMessage(catalogue, given)) << o->Path();
                translated += t->text != given ? 1 : 0;
            }
        return translated;
    }
};

TEST_F(LanguageTest, AFirstStartOnAGermanDeviceShowsGermanAndStoresIt) {
    engine->device().SetPreferredLocales(std::vector<std::string>{"de-DE", "en-US"});
    ReachHome();
    OpenSettingsFromHome();
    EXPECT_EQ(RunLanguage::Of(*engine).language().code, "de");
    EXPECT_GT(ExpectEveryTextIn("de"), 5);
    EXPECT_EQ(Find(kSettings + "/AnimationHolder/Body/HeaderHolder/TextHeader")->GetComponent<Text>()->text,
              RunLanguage::Of(*engine).Translate("Settings"));
    EXPECT_NE(RunLanguage::Of(*engine).Translate("Settings"), "Settings");
    EXPECT_EQ(Find(kRows + "RowLanguage/Label")->GetComponent<Text>()->text, "Deutsch");
    EXPECT_EQ(Stored(), "de");
}

TEST_F(LanguageTest, AStoredLanguageWinsOverTheDevicesLocale) {
    engine->settings().SetString(store_keys::kLanguage, "fr");
    engine->device().SetPreferredLocales(std::vector<std::string>{"de-DE"});
    ReachHome();
    OpenSettingsFromHome();
    EXPECT_GT(ExpectEveryTextIn("fr"), 5);
    EXPECT_EQ(Find(kRows + "RowLanguage/Label")->GetComponent<Text>()->text, "Fran\xC3\xA7" "ais");
}

TEST_F(LanguageTest, ChoosingSpanishSwitchesEveryTextAtOnceAndSurvivesARestart) {
    ReachHome();
    OpenSettingsFromHome();
    ExpectEveryTextIn("en");
    OpenListAndChoose("es");
    EXPECT_FALSE(Shown(kList)) << "the choice closes the list";
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_GT(ExpectEveryTextIn("es"), 5);
    EXPECT_EQ(Find(kRows + "RowLanguage/Label")->GetComponent<Text>()->text, "Espa\xC3\xB1" "ol");
    EXPECT_EQ(Stored(), "es") << "stored and saved at once";

    engine->NotifyQuit();
    engine = MakeEngine(TIDY_SOURCE_ASSETS, data.str());
    GameHooks().registerTypes(*engine);
    RegisterFrontendTypes(*engine);
    ReachHome();
    OpenSettingsFromHome();
    EXPECT_EQ(RunLanguage::Of(*engine).language().code, "es");
    EXPECT_GT(ExpectEveryTextIn("es"), 5);
}

TEST_F(LanguageTest, BackToEnglishGivesEveryTextBackAsWritten) {
    engine->settings().SetString(store_keys::kLanguage, "hr");
    ReachHome();
    OpenSettingsFromHome();
    OpenListAndChoose("en");
    ExpectEveryTextIn("en");
    EXPECT_EQ(Stored(), "en");
}

TEST_F(LanguageTest, AStoredLanguageTheGameLacksIsOneLogLineAndEnglish) {
    engine->settings().SetString(store_keys::kLanguage, "xx");
    LogCapture log;
    ReachHome();
    OpenSettingsFromHome();
    EXPECT_EQ(log.Count("\"Language\" holds \"xx\""), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(RunLanguage::Of(*engine).language().code, "en");
    ExpectEveryTextIn("en");
}

TEST_F(LanguageTest, EnglishLeavesEveryTextUntouched) {
    ReachHome();  // a headless engine reports no locale: English
    OpenSettingsFromHome();
    EXPECT_EQ(engine->textLookupVersion(), 0u) << "no lookup is installed at all";
    ExpectEveryTextIn("en");
    EXPECT_EQ(Find(kRows + "RowLanguage/Label")->GetComponent<Text>()->text, "English");
    EXPECT_EQ(Stored(), "en") << "the first start's pick is kept";
}

TEST_F(LanguageTest, TheListShowsEachLanguageInItsOwnNameAndTheBackKeyClosesIt) {
    engine->settings().SetString(store_keys::kLanguage, "de");
    ReachHome();
    OpenSettingsFromHome();
    Click(kRows + "RowLanguage");
    engine->RunFor(0.5);
    for (const LanguageInfo& l : kLanguages)
        EXPECT_EQ(Find(kChoices + "Language_" + std::string(l.code) + "/Label")->GetComponent<Text>()->text, l.ownName);
    Back();
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kList));
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_EQ(Stored(), "de");
}

TEST_F(LanguageTest, InARoomTheListWorksAndTheBackKeyClosesItBeforeTheSettings) {
    ReachMap();
    EnterRoomFromMap(1);
    OpenRoomSettings();
    OpenListAndChoose("de");
    EXPECT_GT(ExpectEveryTextIn("de"), 5);
    Click(kRows + "RowLanguage");
    engine->RunFor(0.5);
    Back();  // the list first
    engine->RunFor(0.5);
    EXPECT_FALSE(Shown(kList));
    EXPECT_TRUE(Shown(kSettings));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(2.0);
    Back();  // then the settings
    engine->RunFor(1.5);
    EXPECT_FALSE(Shown(kSettings));
    EXPECT_EQ(Stored(), "de");
}

struct LocaleCase {
    std::string name;
    std::vector<std::string> locales;
    std::string code;
};

class LocalePickTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocalePickTest, TheFirstLocaleWhoseLanguageTheGameHasWins) {
    EXPECT_EQ(LanguageForLocales(GetParam().locales).code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalePickTest,
                         ::testing::Values(LocaleCase{"language and region", {"de-DE"}, "de"},
                                           LocaleCase{"underscore and charset", {"fr_CA.UTF-8"}, "fr"},
                                           LocaleCase{"capitals", {"ES"}, "es"},
                                           LocaleCase{"an unknown one first", {"pt-BR", "hr-HR"}, "hr"},
                                           LocaleCase{"English before German", {"en-GB", "de"}, "en"},
                                           LocaleCase{"the C locale", {"C"}, "en"},
                                           LocaleCase{"none", {}, "en"},
                                           LocaleCase{"a three-letter prefix is no match", {"deu"}, "en"}),
                         CaseName{});

TEST_F(LanguageTest, TheMapsNumberedRoomsShowTheCataloguesNumberedMessage) {
    engine->settings().SetString(store_keys::kLanguage, "de");
    ReachMap();
    const std::string pattern = RunLanguage::Of(*engine).Translate("Room {0}");
    ASSERT_NE(pattern, "Room {0}") << "the catalogue has the message";
    for (int n = 1; n <= 8; ++n) {
        const Text* label = Find("Canvas/Rooms/ButtonPlayRoom" + std::to_string(n) + "/Label")->GetComponent<Text>();
        EXPECT_EQ(label->givenText(), "Room " + std::to_string(n));
        EXPECT_EQ(label->text, FormatMessage(pattern, {std::to_string(n)}));
    }
}

TEST(RunLanguageTest, AMissingCatalogueIsOneLogLineAndTheTextsStayEnglish) {
    TempDir data;
    auto engine = MakeEngine(Fixture("render"), data.str());  // assets without catalogues
    LogCapture log;
    RunLanguage::Choose(*engine, *FindLanguage("hr"));
    EXPECT_EQ(log.Count("Language: lang/hr.po"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(RunLanguage::Of(*engine).language().code, "hr") << "the choice stands; its texts are English";
    EXPECT_EQ(RunLanguage::Of(*engine).Translate("Settings"), "Settings");
    EXPECT_EQ(engine->settings().GetString(store_keys::kLanguage), "hr");
}

struct TranslateCase {
    std::string name, english, shown;
};

class TranslateMessageTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateMessageTest, ExactEntriesFirstThenNumbersAsPlaceholders) {
    MessageCatalogue c;
    c.translations = {{"Map", "Karte"}, {"Room {0}", "Zimmer {0}"}, {"{0} of {1}", "{1}: {0}"}, {"Day 6", "Letzter Tag"}};
    EXPECT_EQ(TranslateMessage(c, GetParam().english), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslateMessageTest,
                         ::testing::Values(TranslateCase{"an exact entry", "Map", "Karte"},
                                           TranslateCase{"a number", "Room 12", "Zimmer 12"},
                                           TranslateCase{"two numbers moved by the translation", "3 of 24", "24: 3"},
                                           TranslateCase{"an exact entry wins over the numbered one", "Day 6", "Letzter Tag"},
                                           TranslateCase{"no entry at all", "2:41", "2:41"},
                                           TranslateCase{"no entry and no number", "Stay", "Stay"}),
                         CaseName{});

TEST(FormatMessage, PlaceholdersTakeTheirArgumentsWhereverTheTranslationPutsThem) {
    EXPECT_EQ(FormatMessage("Room {0}", {"3"}), "Room 3");
    EXPECT_EQ(FormatMessage("{1} von {0}", {"24", "5"}), "5 von 24");
    EXPECT_EQ(FormatMessage("{2} and {x} stay", {"a"}), "{2} and {x} stay");
}

}  // namespace
}  // namespace tidy::test
