// Task progress and level end in the real room: counting, the counter's
// triggers, the cleared room's pop-ups and unlocking, the three leaving
// buttons, and the run-long managers across room loads.

#include "room_fixture.h"

#include "ads/AdsManager.h"
#include "frontend/EscapeButtonManager.h"
#include "room/GameTimer.h"
#include "tidy/ads/networks.h"
#include "tidy/animator.h"
#include "tidy/ui.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

struct ProgressTest : RoomFixture {
    void Report(int times = 1) {
        for (int i = 0; i < times; ++i) Progress()->TaskCompleted(Vec3{1, 1, 0});
    }
    std::string CounterState() { return Find("Canvas/Hud/Tasks")->GetComponent<Animator>()->currentStateName(); }
    std::string CounterText() { return Find("Canvas/Hud/Tasks/TxtCompletedTasks")->GetComponent<Text>()->text; }
    template <class T>
    std::size_t Count() { return engine->FindObjectsOfType<T>().size(); }
};

TEST_F(ProgressTest, LastTaskStopsTheClockAndOneSecondLaterOpensLevelCompletedAndUnlocksRoomTwo) {
    OpenRoom(1);
    engine->RunFor(2.1);
    ASSERT_EQ(StateOf<RoomTasks>(*engine).total(), 24);
    Report(23);
    engine->StepFixed();
    EXPECT_EQ(CounterText(), "23");
    EXPECT_EQ(CounterState(), "Pulse");
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());

    Report();
    engine->StepFixed();
    EXPECT_EQ(CounterText(), "24");
    EXPECT_EQ(CounterState(), "AllDone");
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_FALSE(Find("Main Camera")->GetComponent<GameTimer>()->IsInvoking("TimerTick"));
    const int shownTime = StateOf<Countdown>(*engine).timeLeftSec();
    engine->RunFor(0.9);
    EXPECT_FALSE(PopUp("PopUpLevelCompleted")->activeSelf());
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 1);
    engine->RunFor(0.15);
    EXPECT_TRUE(PopUp("PopUpLevelCompleted")->activeSelf());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpLevelCompleted");
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 2);
    EXPECT_EQ(engine->settings().GetInt("LastLevel", 1), 2);
    engine->RunFor(3);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), shownTime) << "the countdown stays stopped";
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()), std::vector<std::string>({"btnPauseClick"}))
        << "pop-ups in the room leave the back-key stack alone";
}

struct EndCase {
    int room;
    int lastLevelBefore, storedBefore;
    const char* popUp;
    int lastLevelAfter, storedAfter;
};

TEST_F(ProgressTest, ClearedRoomOpensItsPopUpAndUnlocksOnlyTheNextNewRoom) {
    const EndCase cases[] = {
        {8, 8, 8, "PopUpWIN", 8, 8},                          // the last room unlocks nothing
        {2, 5, 5, "PopUpLevelCompleted", 5, 5},               // an earlier room again
        {3, 3, 2, "PopUpLevelCompleted", 4, 4},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.room);
        // Each case from an empty folder: the stored "LastLevel" never goes
        // back, so an earlier case's would stay.
        engine.reset();
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
        MakeGame();
        StateForTests::SetLastLevel(*engine, c.lastLevelBefore);
        engine->settings().SetInt("LastLevel", c.storedBefore);
        OpenRoom(c.room);
        Report(StateOf<RoomTasks>(*engine).total());
        engine->RunFor(1.05);
        EXPECT_TRUE(PopUp(c.popUp)->activeSelf());
        EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), c.lastLevelAfter);
        EXPECT_EQ(engine->settings().GetInt("LastLevel", 1), c.storedAfter);
    }
}

TEST_F(ProgressTest, ReportsBeyondTheTotalAreClampedToIt) {
    OpenRoom(1);
    Report(26);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).completed(), 24);
    EXPECT_EQ(CounterText(), "24");
}

TEST_F(ProgressTest, NextLevelLoadsTheNextRoomWithItsTimeAndTheManagersStayOne) {
    OpenRoom(4);
    Report(StateOf<RoomTasks>(*engine).total());
    engine->RunFor(1.1);
    Progress()->btnNextLevelClick();
    EXPECT_TRUE(Find("Canvas/BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts);
    engine->StepFixed();  // the load happens at the end of the button's frame
    engine->StepFixed();
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 5);
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 5);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 225);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).completed(), 0);

    Progress()->btnReplayClick();
    engine->StepFixed();
    engine->StepFixed();
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 5);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 225);
    EXPECT_EQ(Count<SoundManager>(), 1u);
    EXPECT_EQ(Count<AdsManager>(), 1u);
    EXPECT_EQ(Count<EscapeButtonManager>(), 1u);
    EXPECT_EQ(Count<GlobalVariables>(), 1u);
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()), std::vector<std::string>({"btnPauseClick"}));
}

TEST_F(ProgressTest, LeavingButtonsAskForAnInterstitialBeforeTheyLoad) {
    OpenRoom(1);
    engine->RunFor(5);  // the first interstitial has loaded by now
    auto* networks = engine->FindObjectOfType<ads::AdNetworks>();
    ASSERT_NE(networks, nullptr);
    ASSERT_FALSE(networks->showing());
    Progress()->btnReplayClick();
    engine->StepFixed();
    EXPECT_TRUE(networks->showing());
    EXPECT_EQ(engine->sceneName(), "Room");
}

TEST_F(ProgressTest, HomeButtonLeavesForTheMapNotTheHomeScreen) {
    OpenRoom(1);
    Progress()->btnHomeClick();
    EXPECT_TRUE(Find("Canvas/BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts) << "no touches while leaving";
    engine->StepFixed();
    EXPECT_EQ(engine->sceneName(), "Map");
    ASSERT_NE(Find("Main Camera"), nullptr);
}

}  // namespace
}  // namespace tidy::test
