// The pop-up protocol: open and close with their animations, the input
// blocker, the pop-up sound, the back-key entries, the home screen's rate
// check and loads by name.

#include "flow_fixture.h"
#include "tidy/audio.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(FlowFixture, ShowAndCloseOutsideTheRoomPushAndPopAndBlockOnlyWhileAnimating) {
    Open("Map");
    ASSERT_EQ(Stack(), Strings({"btnBackClick"}));
    GameObject* leave = Panel("PopUpLeave");
    Menus()->ShowPopUpMenu(leave);
    EXPECT_TRUE(leave->activeSelf());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpLeave");
    EXPECT_EQ(Stack(), Strings({"btnBackClick", "ClosePopUpMenuEsc*PopUpLeave"}));
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    engine->RunFor(0.03);
    EXPECT_FALSE(PopUpSound()->isPlaying()) << "the opening sound comes 0.05 s later";
    engine->RunFor(0.03);
    EXPECT_TRUE(PopUpSound()->isPlaying());
    engine->RunFor(0.4);  // the open clip (0.35 s) has ended
    EXPECT_FALSE(Blocker()->blocksRaycasts);

    Menus()->ClosePopUpMenu(leave);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_EQ(Stack(), Strings({"btnBackClick"}));
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    EXPECT_TRUE(leave->activeSelf()) << "stays until its close clip ends";
    engine->RunFor(0.3);
    EXPECT_FALSE(leave->activeSelf());
    EXPECT_FALSE(Blocker()->blocksRaycasts);
}

TEST_F(FlowFixture, ClosingPopsTheTopWhateverItIsAndTwoShowsPushTwice) {
    Open("Home");
    Menus()->ShowPopUpMenu(Panel("PopUpLeave"));
    Menus()->ShowPopUpMenu(Panel("PopUpLeave"));
    EXPECT_EQ(Stack(), Strings({"ExitGame", "ClosePopUpMenuEsc*PopUpLeave", "ClosePopUpMenuEsc*PopUpLeave"}));
    Menus()->ShowPopUpMenu(Panel("PopUpMessage"));
    // Closing the first pop-up pops the message's entry and leaves activeMenu alone.
    Menus()->ClosePopUpMenu(Panel("PopUpLeave"));
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpMessage");
    EXPECT_EQ(Stack().size(), 3u);
    for (int i = 0; i < 4; ++i) Menus()->ClosePopUpMenu(Panel("PopUpLeave"));
    EXPECT_TRUE(Stack().empty()) << "the scene's own entry goes too; an empty stack is no fault";
}

TEST_F(FlowFixture, BackKeyCloseOfAPopUpThatIsNotOpenChangesNothing) {
    Open("Home");
    StateOf<FrontEnd>(*engine).MenuOpened("PopUpRate");
    Menus()->ClosePopUpMenuEsc("PopUpLeave");
    Menus()->ClosePopUpMenuEsc("");
    EXPECT_EQ(Stack(), Strings({"ExitGame"}));
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpRate");
    engine->RunFor(0.5);
    EXPECT_FALSE(PopUpSound()->isPlaying());
}

TEST_F(FlowFixture, MessagePopUpCarriesItsTitleAndText) {
    Open("Map");
    Menus()->ShowPopUpMessage("", "Video not available at the moment");
    GameObject* msg = Panel("PopUpMessage");
    EXPECT_TRUE(msg->activeSelf());
    EXPECT_EQ(msg->Find("AnimationHolder/Body/HeaderHolder/TextHeader")->GetComponent<Text>()->text, "");
    EXPECT_EQ(msg->Find("AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->GetComponent<Text>()->text,
              "Video not available at the moment");
    Menus()->ShowPopUpDialogTitleText("Title only");
    EXPECT_EQ(msg->Find("AnimationHolder/Body/HeaderHolder/TextHeader")->GetComponent<Text>()->text, "Title only");
    EXPECT_EQ(Stack().size(), 2u) << "setting the title shows nothing";
}

TEST_F(FlowFixture, PanelsFillTheirParentWhenCreated) {
    Open("Home");
    auto* rt = Panel("PopUpRate")->GetComponent<RectTransform>();
    Menus()->ShowPopUpMenu(Panel("PopUpRate"));
    engine->StepFixed();
    EXPECT_EQ(rt->offsetMin(), Vec2(0, 0));
    EXPECT_EQ(rt->offsetMax(), Vec2(0, 0));
}

struct RateCase {
    const char* name;
    int launches;      // stored "appStartedNumber"
    int rated;         // stored "alreadyRated", -1 for none
    bool shown;
    int storedAfter;   // "appStartedNumber" afterwards
};

TEST_F(FlowFixture, FirstHomeOfTheRunOffersTheRatePromptEverySixthLaunch) {
    const RateCase cases[] = {
        {"five launches", 5, -1, false, 5},
        {"six launches", 6, -1, true, 0},
        {"more", 9, 0, true, 0},
        {"already rated", 9, 1, false, 9},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        StateOf<FrontEnd>(*engine) = FrontEnd{};  // each case is the first home screen of a new run
        engine->settings().DeleteAll();
        engine->settings().SetInt("appStartedNumber", c.launches);
        if (c.rated >= 0) engine->settings().SetInt("alreadyRated", c.rated);
        Open("Home");
        EXPECT_EQ(Panel("PopUpRate")->activeSelf(), c.shown);
        EXPECT_EQ(engine->settings().GetInt("appStartedNumber"), c.storedAfter);
        if (c.rated == 1) {
            EXPECT_EQ(StateOf<FrontEnd>(*engine).appStartedNumber(), 0) << "the counter is not even read";
        }
        if (c.shown) {
            EXPECT_EQ(Stack(), Strings({"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
        }
        // Later home screens of the run never ask again.
        engine->settings().SetInt("appStartedNumber", 20);
        Open("Home");
        EXPECT_FALSE(Panel("PopUpRate")->activeSelf());
    }
}

TEST_F(FlowFixture, LoadsByNameRefuseEmptyAndMissingScenesAndKeepTheCurrentOne) {
    Open("Map");
    LogCapture log;
    Menus()->LoadScene("");
    Menus()->LoadSceneAsync("NoSuchScene");
    engine->RunFor(0.2);
    EXPECT_TRUE(log.Contains("Can't load scene: Level name to set"));
    EXPECT_EQ(log.Count("Can't load scene: no scene \"NoSuchScene\""), 1);
    EXPECT_EQ(engine->sceneName(), "Map");
    ASSERT_NE(engine->Find("Canvas"), nullptr);
    Menus()->LoadScene("Home");
    engine->StepFixed();
    EXPECT_EQ(engine->sceneName(), "Home");
}

TEST_F(FlowFixture, MenuDisableObjectByNameAndManagerEnableDisable) {
    Open("Home");
    GameObject* leave = Panel("PopUpLeave");
    Menus()->EnableObject(leave);
    EXPECT_TRUE(leave->activeSelf());
    leave->GetComponent<Menu>()->DisableObject("PopUpLeave");
    EXPECT_FALSE(leave->activeSelf());
    leave->GetComponent<Menu>()->DisableObject("NotThere");  // nothing happens
    Menus()->DisableObject(nullptr);
}

}  // namespace
}  // namespace tidy::test
