// Layouts that must hold with bigger text on, in every language, on a
// full-HD screen and a phone's: the credits' list ends above its Close
// button and the button's label fits on one line; the room's end-of-time
// pop-ups keep their buttons off the panel's rim; the daily calendar's day
// cards keep their texts off the card's rim, and the days already collected
// are marked.

#include "extras/DailyRewards.h"
#include "frontend/MenuManager.h"
#include "screen_rects.h"
#include "screens_fixture.h"
#include "state/Language.h"
#include "state/StoreKeys.h"
#include "tidy/device.h"
#include "tidy/render.h"

namespace tidy::test {
namespace {

// One run of each test: the code written to the language setting, the viewport in pixels, and a
// name LayoutCases builds from both.
struct LayoutCase {
    std::string language;
    int widthPx, heightPx;
    std::string name;
};

class BiggerTextLayoutTest : public ScreensFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The base SetUp comes first because the engine is used straight after it. Size, language and
    // option are stored before a test calls ReachHome or ReachMap, so the screens come up with
    // them already in force.
    void SetUp() override {
        ScreensFixture::SetUp();
        engine->renderer().SetHeadlessSize(GetParam().widthPx, GetParam().heightPx);
        engine->settings().SetString(store_keys::kLanguage, GetParam().language);
        engine->settings().SetInt("OptionBiggerText", 1);
    }
    // A missing object is recorded as a failure and gives an empty rectangle instead of stopping,
    // since gtest's ASSERT macros cannot be used in a function that returns a value.
    PixelRect Rect(const std::string& path) {
        GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<RectTransform>()->ScreenRect() : PixelRect{};
    }
    // The test:: qualifier is needed: this member hides the free function of the same name, so an
    // unqualified call would find only the member.
    PixelRect PanelInside(const std::string& path) { return test::PanelInside(Rect(path)); }
    // Where a text's wrapped lines stand on screen.
    PixelRect Block(const std::string& path) {
        // A missing object and an object without a Text both leave t null and end in the same
        // failure.
        GameObject* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        PixelRect block;
        if (!t) ADD_FAILURE() << "no text at " << path;
        else EXPECT_TRUE(TextBlock(engine->renderer(), *t, block)) << path;
        return block;
    }
};

const std::string kCredits = "Canvas/PopUps/PopUpCredits/AnimationHolder/Body/ContentHolder/";

TEST_P(BiggerTextLayoutTest, TheCreditsEndAboveTheirCloseButtonWhoseLabelKeepsToOneLine) {
    ReachHome();
    Click("Canvas/BtnSettings");
    engine->RunFor(1.0);
    Click("Canvas/PopUps/PopUpSettings/AnimationHolder/Body/ContentHolder/RowCredits");
    engine->RunFor(1.0);
    engine->StepFixed();
    const PixelRect list = Rect(kCredits + "List"), close = Rect(kCredits + "BtnCloseCredits");
    // The list's bottom edge may pass the button's top by one pixel: with the button at y 250, a
    // list ending at 251 passes and one ending at 252 fails.
    EXPECT_LE(list.y + list.h, close.y + 1) << "no line of the list runs under the button";
    Text* label = Find(kCredits + "BtnCloseCredits/Label")->GetComponent<Text>();
    Text::Layout l;
    ASSERT_TRUE(label->Measure(engine->renderer(), l));
    // Wrapping cannot narrow a single word, so the widest one has to fit by itself.
    EXPECT_LE(l.widestWordPx, l.rect.w) << "\"" << label->text << "\" fits the button";
    // One line is told by height: at a glyph size of 20 px the limit is 30 px, which a second line
    // would exceed.
    EXPECT_LE(l.blockHeightPx, l.rasterPx * 3 / 2) << "\"" << label->text << "\" is one line";
}

TEST_P(BiggerTextLayoutTest, TheEndOfTimePopUpsKeepTheirButtonsOffTheRim) {
    ReachMap();
    EnterRoomFromMap(1);
    ASSERT_EQ(engine->sceneName(), "Room");
    MenuManager* menus = Find("Canvas")->GetComponent<MenuManager>();
    for (const auto& [panel, buttons] : {std::pair{std::string("PopUpWatchVideoForTime"), std::vector<std::string>{"BtnWatch", "BtnNoThanks"}},
                                         std::pair{std::string("PopUpLevelFailed"), std::vector<std::string>{"BtnRetry", "BtnHomeFailed"}}}) {
        const std::string root = "Canvas/PopUps/" + panel + "/AnimationHolder/Body";
        GameObject* popUp = nullptr;
        // The pop-up has not been opened yet, so the search has to take in inactive objects too.
        for (GameObject* o : engine->AllObjects(true))
            if (o->name() == panel) popUp = o;
        ASSERT_NE(popUp, nullptr) << panel;
        menus->ShowPopUpMenu(popUp);
        // The opening animation has to end before anything is measured.
        engine->RunFor(1.0);
        const PixelRect inside = PanelInside(root);
        for (const std::string& b : buttons) {
            EXPECT_TRUE(Inside(inside, Rect(root + "/ContentHolder/" + b))) << panel << " " << b;
            EXPECT_TRUE(Inside(Rect(root + "/ContentHolder/" + b), Block(root + "/ContentHolder/" + b + "/Label")))
                << panel << " " << b << "'s label stays on the button";
        }
        // Closed again, with time for its animation, so that the next pop-up is measured without
        // this one on screen.
        menus->ClosePopUpMenu(popUp);
        engine->RunFor(1.0);
    }
}

TEST_P(BiggerTextLayoutTest, DayCardsKeepTheirTextsOffTheRimAndMarkTheDaysCollected) {
    // Day 2 was collected yesterday: day 3 arrives today.
    engine->settings().SetInt("LevelReward", 2);
    // Only 16 hours separate the two times, but the calendar date changes between them, and that
    // makes day 3 due. The fixed clock keeps the result independent of the day the test runs.
    engine->settings().SetString("VremeQuit", Device::FormatDateTime(DateTime{2026, 5, 14, 18, 0, 0}));
    engine->device().SetNow(DateTime{2026, 5, 15, 10, 0, 0});
    ReachHome();
    GameObject* panel = Find("Canvas/DailyRewards")->GetComponent<DailyRewards>()->Panel();
    ASSERT_NE(panel, nullptr);
    const std::string days = panel->Path() + "/AnimationHolder/Body/Days/";
    // Through the bounce of today's card, largest moment included.
    for (int frame = 0; frame < 60; ++frame) {
        engine->StepFixed();
        // The first 30 frames are stepped but not measured; frames 30 to 59 are each checked for
        // all six cards.
        if (frame < 30) continue;
        for (int d = 1; d <= 6; ++d) {
            const std::string card = days + "Day" + std::to_string(d);
            const PixelRect inside = PanelInside(card);
            for (const char* text : {"/Label", "/Amount"})
                ASSERT_TRUE(Inside(inside, Block(card + text))) << card << text << " at frame " << frame;
        }
    }
    for (int d = 1; d <= 6; ++d) {
        GameObject* mark = nullptr;
        // The whole path is compared because each card has its own child called Collected. Marks
        // that are switched off must be found as well, since days 3 to 6 are expected to have an
        // inactive one.
        for (GameObject* o : engine->AllObjects(true))
            if (o->Path() == days + "Day" + std::to_string(d) + "/Collected") mark = o;
        ASSERT_NE(mark, nullptr) << "day " << d;
        EXPECT_EQ(mark->activeSelf(), d < 3) << "day " << d << " is marked collected only before today";
    }
}

// Pairs each entry of kLanguages with both screen sizes, so a language added there is tested
// without a change here. A code "xx" gives the cases xx_1920x1080 and xx_844x390.
std::vector<LayoutCase> LayoutCases() {
    std::vector<LayoutCase> cases;
    for (const LanguageInfo& l : kLanguages)
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{844, 390}})
            cases.push_back({std::string(l.code), w, h, std::string(l.code) + "_" + std::to_string(w) + "x" + std::to_string(h)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Languages, BiggerTextLayoutTest, ::testing::ValuesIn(LayoutCases()), CaseName{});

}  // namespace
}  // namespace tidy::test
