// Bigger text and targets through the real scenes, at a laptop's 1280x720
// window and a phone's 844x390 viewport (headless, a dp is a pixel): with the
// option on, every button the player can reach on every screen takes presses
// in at least 48 dp around its centre, every text is drawn 1.25 times the
// size it has with the option off, and the English texts still fit their
// rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "internal/json.h"
#include "frontend/MenuManager.h"
#include "frontend/screens_fixture.h"
#include "state/PlayOptions.h"
#include "state/ReadingAids.h"
#include "tidy/automation.h"
#include "tidy/device.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

struct ScreenSize {
    const char* name;
    int widthPx, heightPx;
};

const Button* ButtonOf(const GameObject* obj) {
    for (; obj; obj = obj->parent())
        if (const Button* b = obj->GetComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}

float DistanceTo(const PixelRect& r, Vec2 p) {
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

PixelRect RectOf(const nlohmann::json& xywh) {
    return {xywh[0].get<float>(), xywh[1].get<float>(), xywh[2].get<float>(), xywh[3].get<float>()};
}

const nlohmann::json* ComponentIn(const nlohmann::json& entry, const std::string& type) {
    for (const nlohmann::json& c : entry["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

struct BiggerText : ScreensFixture, ::testing::WithParamInterface<ScreenSize> {
    void SetUp() override {
        ScreensFixture::SetUp();
        engine->renderer().SetHeadlessSize(GetParam().widthPx, GetParam().heightPx);
        engine->settings().SetInt("OptionBiggerText", 1);
    }

    MenuManager* Menus() { return Find("Canvas")->GetComponent<MenuManager>(); }

    // Every check of one screen as it stands; what names it in failures.
    void CheckScreen(const std::string& what) {
        SCOPED_TRACE(std::string(GetParam().name) + ", " + what);
        ASSERT_TRUE(engine->renderer().Init());
        CheckTexts();
        CheckButtons();
    }

    // Each text drawn with the option off and then on: 1.25 times the
    // glyph size, and where the plain text fitted its rectangle the bigger
    // one fits too. The glyph block may reach past the box by the blank
    // space below the last line (descenders, line gap: under a third of the
    // size), which shows no ink in these English texts.
    void CheckTexts() {
        struct Plain {
            int rasterPx;
            Vec2 glyphs;
        };
        auto fits = [](const PixelRect& box, Vec2 glyphs, int px) {
            return glyphs.x <= box.w + 1 && glyphs.y <= box.h + 0.3f * static_cast<float>(px);
        };
        std::map<const Text*, Plain> plain;
        ApplyReadingAids(*engine, PlayOptions{});
        engine->renderer().Render();
        for (const Text* t : ShownTexts()) plain[t] = {RasterPx(*t), t->glyphSizePx()};
        ApplyReadingAids(*engine, PlayOptions::Current(*engine));
        engine->renderer().Render();
        for (const Text* t : ShownTexts()) {
            const std::string path = t->gameObject().Path();
            const Plain& before = plain[t];
            const int px = RasterPx(*t);
            EXPECT_NEAR(px, before.rasterPx * 1.25, 1.2) << path;
            const PixelRect box = t->gameObject().GetComponent<RectTransform>()->ScreenRect();
            if (fits(box, before.glyphs, before.rasterPx)) {
                EXPECT_TRUE(fits(box, t->glyphSizePx(), px))
                    << path << " \"" << t->text << "\" (" << t->glyphSizePx().x << " x " << t->glyphSizePx().y
                    << " px at " << px << " px) overflows its box of " << box.w << " x " << box.h << " px";
            }
        }
    }

    int RasterPx(const Text& t) {
        const nlohmann::json entry = DumpObject(*engine, t.gameObject());
        return (*ComponentIn(entry, "Text"))["rasterPx"].get<int>();
    }

    std::vector<const Text*> ShownTexts() {
        std::vector<const Text*> out;
        for (GameObject* o : engine->AllObjects(false))
            if (const Text* t = o->GetComponent<Text>(); t && t->IsActiveAndEnabled() && !t->text.empty() &&
                                                         t->color.a > 0 && o->GetComponent<RectTransform>())
                out.push_back(t);
        return out;
    }

    // Every interactable button a press can reach (its centre picks it): its
    // touch area in the dump is at least 48 dp each way, and a press just
    // inside each edge of that area reaches it, unless a neighbouring
    // button's picture lies at least as near.
    void CheckButtons() {
        const float pxPerDp = DumpWorld(*engine)["pixelsPerDp"].get<float>();
        int reachable = 0;
        for (GameObject* o : engine->AllObjects(false)) {
            const Button* button = o->GetComponent<Button>();
            if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
            const nlohmann::json entry = DumpObject(*engine, *o);
            if (!entry.contains("screenRect")) continue;
            const PixelRect drawn = RectOf(entry["screenRect"]);
            const Vec2 centre{drawn.x + drawn.w * 0.5f, drawn.y + drawn.h * 0.5f};
            if (ButtonOf(PickUI(*engine, centre)) != button) continue;  // under a pop-up or off screen
            ++reachable;
            const PixelRect touch = RectOf((*ComponentIn(entry, "Button"))["touchRect"]);
            EXPECT_GE(touch.w / pxPerDp, 48 - 0.01) << entry["path"];
            EXPECT_GE(touch.h / pxPerDp, 48 - 0.01) << entry["path"];
            const Vec2 probes[] = {{touch.x + 0.5f, centre.y},
                                   {touch.x + touch.w - 0.5f, centre.y},
                                   {centre.x, touch.y + 0.5f},
                                   {centre.x, touch.y + touch.h - 0.5f}};
            for (Vec2 p : probes) {
                if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(GetParam().widthPx) || p.y >= static_cast<float>(GetParam().heightPx)) continue;
                const Button* got = ButtonOf(PickUI(*engine, p));
                if (got == button) continue;
                ASSERT_NE(got, nullptr) << entry["path"] << ": something that is no button takes the press at "
                                        << p.x << ", " << p.y;
                const PixelRect other = got->gameObject().GetComponent<RectTransform>()->ScreenRect();
                EXPECT_LE(DistanceTo(other, p), DistanceTo(drawn, p))
                    << entry["path"] << " loses the press at " << p.x << ", " << p.y << " to "
                    << got->gameObject().Path();
            }
        }
        EXPECT_GT(reachable, 0) << "the screen has buttons to press";
    }

    // Opens each pop-up of the scene in turn with the pop-up manager, checks
    // it (and each page of the help), and closes it again.
    void CheckEveryPopUp(const std::string& screen) {
        GameObject* popUps = Find("Canvas/PopUps");
        ASSERT_NE(popUps, nullptr);
        for (GameObject* panel : popUps->children()) {
            Menus()->ShowPopUpMenu(panel);
            engine->RunFor(1.0);
            CheckScreen(screen + ", " + panel->name());
            if (panel->name() == "PopUpHelp")
                for (int page = 2; page <= 6; ++page) {
                    Click("Canvas/PopUps/PopUpHelp/AnimationHolder/Body/ContentHolder/BtnForward");
                    engine->RunFor(1.0);
                    CheckScreen(screen + ", help page " + std::to_string(page));
                }
            Menus()->ClosePopUpMenu(panel);
            engine->RunFor(1.0);
        }
    }
};

TEST_P(BiggerText, EveryScreenHasBigTextsThatFitAndButtonsOfAtLeast48Dp) {
    ReachHome();
    EXPECT_FLOAT_EQ(engine->renderer().textScale(), kBiggerTextScale) << "switched on from the store at start";
    EXPECT_FLOAT_EQ(engine->input().minButtonTouchDp(), kBiggerTargetsMinDp);
    CheckScreen("home");
    CheckEveryPopUp("home");
    // The credits list is filled when the settings pop-up opens it.
    const std::string settings = "Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/";
    Click("Canvas/BtnSettings");
    engine->RunFor(1.0);
    Click(settings + "RowCredits");
    engine->RunFor(1.0);
    CheckScreen("credits");
    Click("Canvas/PopUps/PopUpCredits/AnimationHolder/Body/ContentHolder/BtnCloseCredits");
    engine->RunFor(1.0);
    Click(settings + "BtnClose");
    engine->RunFor(1.0);
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    CheckScreen("map");
    CheckEveryPopUp("map");
    Click("Canvas/Rooms/ButtonPlayRoom1");
    RunUntilScene("Room", 1.0);
    engine->RunFor(2.5);
    CheckScreen("room");
    CheckEveryPopUp("room");
    Click("Canvas/Hud/BtnMenu");
    engine->RunFor(0.5);
    CheckScreen("room, its options menu");
    Click("Canvas/Hud/BtnMenu");
    engine->RunFor(0.5);
    ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::relaxedMode, true));
    engine->RunFor(1.1);
    CheckScreen("relaxed room, its calm timer");
}

TEST_P(BiggerText, SplashTextIsBigFromTheFirstScreen) {
    StartGame();
    SCOPED_TRACE(std::string(GetParam().name) + ", splash");
    ASSERT_TRUE(engine->renderer().Init());
    ASSERT_TRUE(Find("Canvas/TxtLoading")->activeInHierarchy());
    CheckTexts();
}

TEST_P(BiggerText, DailyRewardCalendarHasBigTextsAndButtons) {
    // Yesterday was day 5 of the calendar: today is the sixth, with both its
    // buttons.
    engine->settings().SetInt("LevelReward", 5);
    engine->settings().SetString("VremeQuit", Device::FormatDateTime(DateTime{2026, 5, 14, 10, 15, 0}));
    engine->device().SetNow(DateTime{2026, 5, 15, 10, 15, 0});
    ReachHome();
    engine->RunFor(0.7);
    ASSERT_TRUE(Find("Canvas/DailyReward")->activeInHierarchy());
    CheckScreen("daily reward");
}

INSTANTIATE_TEST_SUITE_P(Sizes, BiggerText,
                         ::testing::Values(ScreenSize{"Laptop1280x720", 1280, 720}, ScreenSize{"Phone844x390", 844, 390}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return std::string(i.param.name); });

// The option switched in the settings pop-up, on a phone, starting off.
struct BiggerTextSwitch : ScreensFixture {
    static constexpr const char* kRows = "Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/";
    void SetUp() override {
        ScreensFixture::SetUp();
        engine->renderer().SetHeadlessSize(844, 390);
    }
    void PressAt(Vec2 p) {
        engine->input().InjectPress(p);
        engine->StepFixed();
        engine->input().InjectRelease(p);
        engine->StepFixed();
    }
    int LabelPx() {
        return Find(std::string(kRows) + "RowSound/Label")->GetComponent<Text>()->RasterSizePx(
            engine->renderer().CurrentView());
    }
    // Flips the option with its row and checks the engine follows at once.
    void FlipAndExpect(bool on, int plainPx) {
        Click(std::string(kRows) + "RowBiggerText");
        EXPECT_EQ(PlayOptions::Current(*engine).biggerText, on);
        EXPECT_FLOAT_EQ(engine->renderer().textScale(), on ? kBiggerTextScale : 1.0f);
        EXPECT_FLOAT_EQ(engine->input().minButtonTouchDp(), on ? kBiggerTargetsMinDp : 0.0f);
        EXPECT_EQ(LabelPx(), on ? std::lround(plainPx * 1.25) : plainPx);
    }
};

TEST_F(BiggerTextSwitch, TakesEffectAtOnceWhenSwitchedAtHomeAndInTheRoom) {
    ReachHome();
    EXPECT_FLOAT_EQ(engine->renderer().textScale(), 1.0f) << "off on a first run";
    EXPECT_FLOAT_EQ(engine->input().minButtonTouchDp(), 0.0f);
    Click("Canvas/BtnSettings");
    engine->RunFor(1.0);
    const int plainPx = LabelPx();
    FlipAndExpect(true, plainPx);
    FlipAndExpect(false, plainPx);
    FlipAndExpect(true, plainPx);
    Click(std::string(kRows) + "BtnClose");
    engine->RunFor(1.0);

    // It stays on through the scene loads, and the room's pop-up switches it.
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    EXPECT_FLOAT_EQ(engine->renderer().textScale(), kBiggerTextScale);
    EnterRoomFromMap(1);
    OpenRoomSettings(1.0);
    FlipAndExpect(false, plainPx);
    FlipAndExpect(true, plainPx);
}

// The credits list on the phone: every entry is as tall as the longest
// text needs (120 units at least), with the option off (a long sentence
// wraps into four lines there) and, taller, once it is switched on and the
// list is opened again.
TEST_F(BiggerTextSwitch, CreditEntriesGrowForTheLongestTextWhenTheListOpens) {
    ReachHome();
    ASSERT_TRUE(engine->renderer().Init());
    Click("Canvas/BtnSettings");
    engine->RunFor(1.0);
    const std::string credits = "Canvas/PopUps/PopUpCredits/AnimationHolder/Body/ContentHolder/";
    auto openCredits = [&] {
        Click(std::string(kRows) + "RowCredits");
        engine->RunFor(1.0);
        float height = 0;
        for (GameObject* entry : Find(credits + "List/Content")->children()) {
            const UIRect box = entry->GetComponent<RectTransform>()->rect();
            const Text* label = entry->GetComponent<Text>();
            EXPECT_LE(label->WrappedHeightUnits(box.width), box.height) << label->text;
            height = box.height;
        }
        return height;
    };
    auto closeCredits = [&] {
        Click(credits + "BtnCloseCredits");
        engine->RunFor(1.0);
    };
    const float plain = openCredits();
    EXPECT_GE(plain, 120);
    closeCredits();
    Click(std::string(kRows) + "RowBiggerText");
    EXPECT_GT(openCredits(), plain * 1.2);
    closeCredits();
    Click(std::string(kRows) + "RowBiggerText");
    EXPECT_FLOAT_EQ(openCredits(), plain) << "back to the plain height";
}

// On the phone the settings rows are drawn 39.7 px tall, 48.75 px apart:
// with the option on a press 22 px below a row's centre, off its picture,
// still reaches it, and a press just inside the next row's picture reaches
// that row.
TEST_F(BiggerTextSwitch, APressBesideARowReachesItAndOneOnTheNextRowsPictureReachesThatRow) {
    ReachHome();
    Click("Canvas/BtnSettings");
    engine->RunFor(1.0);
    const SoundSwitches& sound = StateOf<SoundSwitches>(*engine);
    const PixelRect soundRow = Find(std::string(kRows) + "RowSound")->GetComponent<RectTransform>()->ScreenRect();
    const PixelRect musicRow = Find(std::string(kRows) + "RowMusic")->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 beside{soundRow.x + soundRow.w * 0.5f, soundRow.y + soundRow.h * 0.5f + 22};
    ASSERT_GT(beside.y, soundRow.y + soundRow.h) << "off the row's picture";
    ASSERT_LT(beside.y, musicRow.y) << "and off the next one's";

    PressAt(beside);
    EXPECT_EQ(sound.soundOn(), 1) << "option off: the press beside the row reaches nothing";
    FlipAndExpect(true, LabelPx());
    PressAt(beside);
    EXPECT_EQ(sound.soundOn(), 0) << "option on: it reaches the row above";
    EXPECT_EQ(sound.musicOn(), 1);
    PressAt({musicRow.x + musicRow.w * 0.5f, musicRow.y + 1});
    EXPECT_EQ(sound.musicOn(), 0) << "the next row's own picture stays its own";
    EXPECT_EQ(sound.soundOn(), 0);
}

}  // namespace
}  // namespace tidy::test
