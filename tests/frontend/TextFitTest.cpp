// Every text of every screen fits its rectangle, in every language, at a
// desktop window's 1280x720 and a phone's 844x390, with the normal and the
// bigger text size: the game is walked through its real scenes (splash,
// home, map, a room), every pop-up of each is opened as the game opens it,
// and each active text is measured with the engine's own text layout. A
// text overflows when its wrapped lines are taller than its rectangle or a
// single word is wider than it, and it is out of place when its lines leave
// the picture it is drawn on (its button, row, card or panel; a panel
// without its rim). Every button of a pop-up lies inside the panel, off its
// rim, but for the few parts named in kOnTheRim.
//
// A made-up language whose every text is 40 % longer proves that the walk
// and the measure do catch texts that do not fit.

#include <array>
#include <set>
#include <sstream>

#include "frontend/MenuManager.h"
#include "frontend/SettingsMenu.h"
#include "room/VideoRequests.h"
#include "screen_rects.h"
#include "screens_fixture.h"
#include "state/Language.h"
#include "state/StoreKeys.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

struct Overflow {
    std::string screen, path, text, why;
};

// Each word 40 % longer: its first letters again at its end ("Settings" ->
// "SettingsSet"), bytes of other letters kept whole.
std::string Lengthened(const std::string& given) {
    std::string out, word;
    auto flush = [&] {
        std::size_t extra = (word.size() * 2 + 4) / 5, cut = extra;
        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
        out += word + word.substr(0, cut);
        word.clear();
    };
    for (char c : given) {
        if (c == ' ' || c == '\n') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// Parts of a pop-up that stand on its panel's rim by design, by object name.
struct RimPart {
    const char* name;
    const char* why;
};
constexpr std::array<RimPart, 1> kOnTheRim{{
    {"BtnClose", "the settings' round close button is a badge over the panel's upper right corner"},
}};
// And one rule instead of a list: a scrolling list or carousel shows what lies
// under its mask only inside the mask, so the mask is what must lie inside
// the panel, not the pages and entries scrolled out of it; a text under a
// mask is judged by the picture it is drawn on only when that picture
// scrolls with it.

bool OnTheRim(const GameObject& o) {
    for (const RimPart& p : kOnTheRim)
        if (o.name() == p.name) return true;
    return false;
}

// The picture a text is drawn on: the nearest object above it that shows
// one, unless a mask comes first (then none).
const GameObject* BoxOf(const GameObject& text) {
    for (const GameObject* p = text.parent(); p; p = p->parent()) {
        if (Picture(*p)) return p;
        if (p->GetComponent<Mask>()) return nullptr;
    }
    return nullptr;
}

// The pop-up panel a button or a mask stands in, and the object judged for
// it: the thing itself, or the outermost mask it lies under.
const GameObject* PanelOf(const GameObject& thing, const GameObject*& judged) {
    judged = &thing;
    for (const GameObject* p = thing.parent(); p; p = p->parent()) {
        if (ShowsPanel(*p)) return p;
        if (p->GetComponent<Mask>()) judged = p;
    }
    return nullptr;
}

struct FitCase {
    std::string language;  // a code of kLanguages, or "long" for the made-up one
    int widthPx, heightPx;
    float textScale;
    std::string name;
};

class TextFitTest : public ScreensFixture, public ::testing::WithParamInterface<FitCase> {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine->renderer().SetHeadlessSize(GetParam().widthPx, GetParam().heightPx);
        engine->renderer().SetTextScale(GetParam().textScale);
        if (GetParam().language != "long") engine->settings().SetString(store_keys::kLanguage, GetParam().language);
    }

    // The made-up language replaces whatever the run chose.
    void UseMadeUpLanguageIfAsked() {
        if (GetParam().language == "long") engine->SetTextLookup(Lengthened);
    }

    // Measures every active text now on screen under the name screen.
    void MeasureScreen(const std::string& screen) {
        engine->StepFixed();  // the texts given this frame are looked up
        for (GameObject* o : engine->AllObjects(false))
            for (Text* t : o->GetComponents<Text>()) {
                if (!t->enabled() || t->text.empty()) continue;
                if (t->text != t->givenText()) ++translated;
                Text::Layout l;
                if (!t->Measure(engine->renderer(), l)) continue;
                std::string why;
                if (static_cast<float>(l.blockHeightPx) > l.rect.h + 1.0f)
                    why = "its lines are " + std::to_string(l.blockHeightPx) + " px tall in " +
                          std::to_string(static_cast<int>(l.rect.h)) + " px";
                else if (static_cast<float>(l.widestWordPx) > l.rect.w + 1.0f)
                    why = "\"" + l.widestWord + "\" is " + std::to_string(l.widestWordPx) + " px wide in " +
                          std::to_string(static_cast<int>(l.rect.w)) + " px";
                if (why.empty()) why = OffItsPicture(*o, *t);
                Note(screen, *o, t->text, why);
            }
        for (Button* b : engine->FindObjectsOfType<Button>()) InItsPanel(screen, b->gameObject());
        for (Mask* m : engine->FindObjectsOfType<Mask>()) InItsPanel(screen, m->gameObject());
        ++screens;
    }

    // A thing seen on an earlier screen (the room's counter behind each pop-up) is named once.
    void Note(const std::string& screen, const GameObject& o, const std::string& text, const std::string& why) {
        if (!why.empty() && reported.insert(o.Path() + "\n" + text + "\n" + why).second)
            found.push_back({screen, o.Path(), text, why});
    }

    static std::string Describe(const PixelRect& r) {
        return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
               std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h));
    }

    // Why the text's lines leave the picture they are drawn on; "" when
    // they do not. A text not drawn (clear) is in no one's way.
    std::string OffItsPicture(GameObject& o, const Text& t) {
        if (t.color.a <= 0) return "";
        const GameObject* box = BoxOf(o);
        PixelRect block;
        if (!box || !TextBlock(engine->renderer(), t, block)) return "";
        PixelRect inside = box->GetComponent<RectTransform>()->ScreenRect();
        if (ShowsPanel(*box)) inside = PanelInside(inside);
        if (Inside(inside, block)) return "";
        return "its lines (" + Describe(block) + ") leave " + box->name() + (ShowsPanel(*box) ? "'s inside (" : " (") +
               Describe(inside) + ")";
    }

    // A button (or a list's mask) of a pop-up lies inside its panel, off the rim.
    void InItsPanel(const std::string& screen, GameObject& thing) {
        if (!thing.activeInHierarchy()) return;
        const GameObject* judged = nullptr;
        const GameObject* panel = PanelOf(thing, judged);
        if (!panel || OnTheRim(*judged)) return;
        const PixelRect inside = PanelInside(panel->GetComponent<RectTransform>()->ScreenRect());
        const PixelRect r = judged->GetComponent<RectTransform>()->ScreenRect();
        if (!Inside(inside, r))
            Note(screen, *judged, "", Describe(r) + " leaves " + panel->name() + "'s inside (" + Describe(inside) + ")");
    }

    MenuManager* Menus() { return Find("Canvas")->GetComponent<MenuManager>(); }

    // Each pop-up of the scene (every panel with a Menu), opened and closed
    // through the scene's pop-up manager as the game does.
    void MeasurePopUps(const std::string& scene) {
        std::vector<GameObject*> panels;
        for (GameObject* o : engine->AllObjects(true))
            if (o->GetComponent<Menu>()) panels.push_back(o);
        GameObject* settingsPanel = nullptr;
        for (GameObject* panel : panels)
            if (panel->GetComponent<SettingsMenu>()) settingsPanel = panel;
        for (GameObject* panel : panels) {
            // The settings' own pop-ups open over the settings, whose behaviour fills and lays them out.
            const bool overSettings = settingsPanel && (panel->name() == "PopUpCredits" || panel->name() == "PopUpLanguage" ||
                                                        panel->name() == "PopUpQuit");
            if (overSettings) {
                Menus()->ShowPopUpMenu(settingsPanel);
                engine->RunFor(1.0);
            }
            if (panel->name() == "PopUpCredits" && settingsPanel) {
                settingsPanel->GetComponent<SettingsMenu>()->btnCreditsClick();  // it fills the list
            } else if (panel->name() == "PopUpMessage" && scene == "Room") {
                Menus()->ShowPopUpMessage("", VideoRequests::kVideoNotAvailableText);
            } else {
                Menus()->ShowPopUpMenu(panel);
            }
            engine->RunFor(1.0);
            MeasureScreen(scene + " " + panel->name());
            Menus()->ClosePopUpMenu(panel);
            if (overSettings) Menus()->ClosePopUpMenu(settingsPanel);
            engine->RunFor(1.0);
        }
    }

    void WalkEveryScreen() {
        StartGame();
        UseMadeUpLanguageIfAsked();
        MeasureScreen("Splash");
        RunUntilScene("Home", 3.0);
        engine->RunFor(1.0);
        MeasureScreen("Home");
        MeasurePopUps("Home");
        if (GameObject* daily = Find("Canvas/DailyReward")) {
            daily->SetActive(true);
            engine->RunFor(1.0);
            MeasureScreen("Home DailyReward");
            daily->SetActive(false);
        }
        Click("Canvas/BtnPlay");
        RunUntilScene("Map", 1.0);
        engine->RunFor(1.0);
        MeasureScreen("Map");
        MeasurePopUps("Map");
        Click("Canvas/Rooms/ButtonPlayRoom1");
        RunUntilScene("Room", 1.0);
        engine->RunFor(3.0);
        MeasureScreen("Room");
        MeasurePopUps("Room");
    }

    std::string Report() const {
        std::ostringstream out;
        for (const Overflow& o : found)
            out << o.screen << ", " << GetParam().language << ", " << o.path << ": \"" << o.text << "\": " << o.why << "\n";
        return out.str();
    }

    std::vector<Overflow> found;
    std::set<std::string> reported;
    int screens = 0;
    int translated = 0;  // texts measured in another form than given
};

TEST_P(TextFitTest, EveryTextFitsItsRectangleOnEveryScreen) {
    if (GetParam().language != "en" && GetParam().language != "long" &&
        !FileExists(std::string(TIDY_SOURCE_ASSETS) + "/lang/" + GetParam().language + ".po"))
        GTEST_SKIP() << "no catalogue for " << GetParam().language;
    WalkEveryScreen();
    EXPECT_GT(screens, 20) << "the walk reached every screen and pop-up";
    if (GetParam().language == "en") EXPECT_EQ(translated, 0);
    else EXPECT_GT(translated, 40) << "the texts were measured in the language";
    if (GetParam().language == "long") {
        // The test of the test: texts 40 % longer than the English do not all fit.
        EXPECT_GT(found.size(), 3u) << Report();
        return;
    }
    EXPECT_TRUE(found.empty()) << found.size() << " texts or buttons do not fit:\n" << Report();
}

// Every language at both screen sizes, at the text scale given.
std::vector<FitCase> FitCases(float textScale) {
    std::vector<FitCase> cases;
    std::vector<std::string> languages;
    for (const LanguageInfo& l : kLanguages) languages.emplace_back(l.code);
    languages.emplace_back("long");
    for (const std::string& language : languages)
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{844, 390}})
            cases.push_back({language, w, h, textScale, language + "_" + std::to_string(w) + "x" + std::to_string(h)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest, ::testing::ValuesIn(FitCases(1.0f)), CaseName{});
// The same with bigger text (every text 1.25 times its size).
INSTANTIATE_TEST_SUITE_P(BiggerText, TextFitTest, ::testing::ValuesIn(FitCases(1.25f)), CaseName{});

}  // namespace
}  // namespace tidy::test
