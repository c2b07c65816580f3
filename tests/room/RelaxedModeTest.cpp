// Relaxed mode: the countdown stands and never runs out, the timer shows a
// calm text instead of the clock, no extra time is offered; the room is
// still cleared, counted and unlocked as usual. (Switching it in the
// room's settings: tests/frontend/PlayOptionsTest.cpp.)

#include "room_fixture.h"

#include "game/Planner.h"
#include "room/GameTimer.h"
#include "state/PlayOptions.h"
#include "tidy/animator.h"
#include "tidy/audio.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

const std::string kTime = "Canvas/Hud/TimeLeft/TxtTimeLeft";

struct RelaxedModeTest : RoomFixture {
    // Room 1 in a run whose store has relaxed mode on (or off).
    void OpenRelaxed(bool on) {
        MakeGame();
        engine->settings().SetInt("OptionRelaxedMode", on ? 1 : 0);
        OpenRoom(1);
    }
    std::string Shown() { return Find(kTime)->GetComponent<Text>()->text; }
    bool ClockShown() { return Find("Canvas/Hud/TimeLeft")->Find("Clock")->activeSelf(); }
    bool CalmShown() { return Find("Canvas/Hud/TimeLeft")->Find("Calm")->activeSelf(); }
    bool Blinking() { return Find(kTime)->GetComponent<Animator>()->GetBool("bTimerBlink"); }
};

TEST_F(RelaxedModeTest, TheTimeNeverRunsOutAndNoExtraTimeIsOffered) {
    OpenRelaxed(true);
    ASSERT_TRUE(PlayOptions::Current(*engine).relaxedMode) << "read from the store when the run starts";
    EXPECT_EQ(Shown(), GameTimer::kRelaxedText);
    EXPECT_FALSE(ClockShown());
    EXPECT_TRUE(CalmShown()) << "the calm icon takes the clock's place";
    engine->RunFor(400.0);  // longer than the room's whole countdown
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 285);
    EXPECT_FALSE(StateOf<Countdown>(*engine).outOfTime());
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(Shown(), GameTimer::kRelaxedText);
    EXPECT_FALSE(Blinking());
    EXPECT_FALSE(Find("SoundManager/TimeCountdown")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(PopUp("PopUpWatchVideoForTime")->activeSelf());
    EXPECT_FALSE(PopUp("PopUpLevelFailed")->activeSelf());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
}

TEST_F(RelaxedModeTest, ARelaxedRoomIsClearedAndUnlocksTheNextAsUsual) {
    OpenRelaxed(true);
    StateForTests::SetLastLevel(*engine, 1);
    engine->RunFor(300.0);  // dawdling past the countdown changes nothing
    Planner planner(*engine);
    const double start = engine->time().time;
    while (StateOf<FrontEnd>(*engine).activeMenu() != "PopUpLevelCompleted" && !planner.stuck() && engine->time().time - start < 300) {
        planner.Step();
        engine->StepFixed();
    }
    ASSERT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpLevelCompleted");
    EXPECT_EQ(StateOf<RoomTasks>(*engine).completed(), StateOf<RoomTasks>(*engine).total());
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 2);
    EXPECT_EQ(engine->settings().GetInt("LastLevel", -1), 2);
    EXPECT_EQ(Shown(), GameTimer::kRelaxedText) << "the stopped timer still shows the calm text";
}

TEST_F(RelaxedModeTest, OffTheClockCountsAndShowsAsBefore) {
    OpenRelaxed(false);
    EXPECT_EQ(Shown(), "4:45");
    EXPECT_TRUE(ClockShown());
    EXPECT_FALSE(CalmShown());
    engine->RunFor(3.05);
    EXPECT_EQ(Shown(), "4:44");
}

}  // namespace
}  // namespace tidy::test
