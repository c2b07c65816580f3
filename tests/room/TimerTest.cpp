// The countdown: display, the start delay, blinking and ticking in the last
// ten seconds, the time-out and its wait for a completing animation, the
// tutorial's standing clock and StopTimer.

#include "room_fixture.h"

#include "room/GameTimer.h"
#include "room/Item.h"
#include "room/Tutorial.h"
#include "state/PlayOptions.h"
#include "tidy/animator.h"
#include "tidy/audio.h"
#include "tidy/log.h"
#include "tidy/ui.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

struct TimerTest : RoomFixture {
    std::string Shown() { return Find("Canvas/Hud/TimeLeft/TxtTimeLeft")->GetComponent<Text>()->text; }
    bool Blinking() { return Find("Canvas/Hud/TimeLeft/TxtTimeLeft")->GetComponent<Animator>()->GetBool("bTimerBlink"); }
    bool Ticking() { return Find("SoundManager/TimeCountdown")->GetComponent<AudioSource>()->isPlaying(); }
    GameObject* Failed() { return Find("Canvas")->Find("PopUps/PopUpLevelFailed"); }
};

TEST(TimerFormat, MinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{285, "4:45"}, {65, "1:05"}, {9, "0:09"}, {0, "0:00"}, {-3, "0:00"}};
    for (auto [s, text] : cases) EXPECT_EQ(GameTimer::FormatTime(s), text) << s;
}

TEST_F(TimerTest, FirstSecondComesOffAtTheFirstTickAfterTheStartDelay) {
    OpenRoom(1);
    EXPECT_EQ(Shown(), "4:45");
    engine->RunFor(2.9);
    EXPECT_EQ(Shown(), "4:45");
    engine->RunFor(0.15);
    EXPECT_EQ(Shown(), "4:44");
}

TEST_F(TimerTest, LastTenSecondsBlinkAndTickThenTheRoomFails) {
    OpenRoom(1);
    engine->RunFor(2.0);  // just after a tick: the short countdown clip is still sounding when checked
    StateForTests::SetTimeLeft(*engine, 12);
    engine->RunFor(1.0);  // tick: 11
    EXPECT_EQ(Shown(), "0:11");
    EXPECT_FALSE(Blinking());
    EXPECT_FALSE(Ticking());
    engine->RunFor(1.0);  // 10
    EXPECT_EQ(Shown(), "0:10");
    EXPECT_TRUE(Blinking());
    EXPECT_TRUE(Ticking());
    engine->RunFor(10.0);  // down to 0
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_FALSE(Blinking());
    EXPECT_FALSE(Ticking());
    EXPECT_TRUE(StateOf<Countdown>(*engine).outOfTime());
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    // The default simulated networks have a video ready at the probe, so the
    // room offers extra time first (ExtraTimeTest follows the offer).
    EXPECT_TRUE(Find("Canvas")->Find("PopUps/PopUpWatchVideoForTime")->activeSelf());
    EXPECT_TRUE(RoomPartOf<GameTimer>()->videoProbed) << "the video probe ran for this room's time-out";
}

TEST_F(TimerTest, TimeOutWaitsWhileAnItemFinishesAndStandsDuringTheTutorial) {
    OpenRoom(1);
    engine->RunFor(2.5);
    StateForTests::SetTimeLeft(*engine, 1);
    StateOf<Handling>(*engine).StartItemAnimation();
    engine->RunFor(2.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 0);
    EXPECT_FALSE(StateOf<Countdown>(*engine).outOfTime());
    EXPECT_FALSE(Failed()->activeSelf());
    StateOf<Handling>(*engine).EndItemAnimation();
    engine->RunFor(1.0);
    EXPECT_TRUE(StateOf<Countdown>(*engine).outOfTime());

    // The clock stands while a lesson runs (the flag is set by hand here, so
    // the lessons need not be played first).
    MakeGame();
    OpenRoom(1);
    StateOf<TutorialState>(*engine).SetDue(true);
    engine->RunFor(6);
    EXPECT_EQ(Shown(), "4:45");
}

// Seconds of play count, however the pauses fall between them.
TEST_F(TimerTest, OnlyTimeInPlayIsCountedEvenInPiecesShorterThanASecond) {
    OpenRoom(1);
    engine->RunFor(2.05);  // the still start is over
    const int before = StateOf<Countdown>(*engine).timeLeftSec();
    for (int i = 0; i < 12; ++i) {  // 0.3 s of play, then 0.9 s paused, twelve times
        engine->RunFor(0.3);
        StateOf<RoomPlay>(*engine).Pause(PauseReason::menu);
        engine->RunFor(0.9);
        StateOf<RoomPlay>(*engine).Resume(PauseReason::menu);
    }
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), before - 3) << "3.6 s of play: three whole seconds";
    EXPECT_EQ(Shown(), GameTimer::FormatTime(before - 3));
}

TEST_F(TimerTest, WhileTheRoomStandsStillTheDisplayStillFollowsItsOptions) {
    OpenRoom(1);
    engine->RunFor(3.05);
    StateOf<RoomPlay>(*engine).Pause(PauseReason::menu);
    const int left = StateOf<Countdown>(*engine).timeLeftSec();
    ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::relaxedMode, true));
    engine->RunFor(2.05);
    EXPECT_EQ(Shown(), GameTimer::kRelaxedText) << "shown without the room playing again";
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), left);
    ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::relaxedMode, false));
    engine->RunFor(2.05);
    EXPECT_EQ(Shown(), GameTimer::FormatTime(left));
}

TEST_F(TimerTest, StopTimerEndsTheTicksForTheScene) {
    OpenRoom(1);
    engine->RunFor(2.0);
    StateForTests::SetTimeLeft(*engine, 8);
    engine->RunFor(1.0);
    ASSERT_TRUE(Ticking());
    RoomPartOf<GameTimer>()->StopTimer();
    EXPECT_EQ(Shown(), "0:07");
    EXPECT_FALSE(Ticking());
    engine->RunFor(3.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 7);
    EXPECT_FALSE(Blinking());
}

}  // namespace
}  // namespace tidy::test
