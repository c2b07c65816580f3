// The room's pause holds as long as any of its owners holds it, and the game
// clock stands still exactly as long.

#include <gtest/gtest.h>

#include <vector>

#include "internal/json.h"
#include "room/RoomScene.h"
#include "room/Tutorial.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "test_support.h"
#include "tidy/automation.h"

namespace tidy::test {
namespace {

struct RoomPlayTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    RoomPlay& play() { return StateOf<RoomPlay>(*engine); }
    void SetUp() override { AddGameState(*engine); }
};

TEST_F(RoomPlayTest, HeldBeforeAnyRoomStartsAndTheGameClockWithIt) {
    EXPECT_TRUE(play().paused());
    EXPECT_TRUE(play().PausedFor(PauseReason::startHold));
    engine->RunFor(1.0);
    EXPECT_EQ(engine->time().gameTime, 0.0);
    play().Resume(PauseReason::startHold);
    engine->RunFor(1.0);
    EXPECT_NEAR(engine->time().gameTime, 1.0, 1e-9);
}

// One owner's resume never ends another owner's pause, in either order.
TEST_F(RoomPlayTest, AResumeEndsOnlyItsOwnReason) {
    struct Case {
        const char* name;
        std::vector<PauseReason> held;
        PauseReason resumed;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"menu over a time-out", {PauseReason::timeOut, PauseReason::menu}, PauseReason::menu, true},
        {"advert message during the start hold", {PauseReason::startHold, PauseReason::advert}, PauseReason::advert, true},
        {"extra time under the pause menu", {PauseReason::menu, PauseReason::timeOut}, PauseReason::timeOut, true},
        {"a resume nobody asked for", {PauseReason::levelEnd}, PauseReason::menu, true},
        {"the only reason", {PauseReason::menu}, PauseReason::menu, false},
    };
    for (const Case& c : cases) {
        play().BeginRoom();
        play().Resume(PauseReason::startHold);
        for (PauseReason r : c.held) play().Pause(r);
        play().Resume(c.resumed);
        EXPECT_EQ(play().paused(), c.pausedAfter) << c.name;
        const double before = engine->time().gameTime;
        engine->RunFor(0.5);
        EXPECT_EQ(engine->time().gameTime > before, !c.pausedAfter) << c.name << ": the game clock follows the pause";
    }
}

TEST_F(RoomPlayTest, ANewRoomDropsEveryEarlierReasonAndHoldsForItsStart) {
    play().Resume(PauseReason::startHold);
    play().Pause(PauseReason::levelEnd);
    play().Pause(PauseReason::timeOut);
    play().BeginRoom();
    EXPECT_FALSE(play().PausedFor(PauseReason::levelEnd));
    EXPECT_FALSE(play().PausedFor(PauseReason::timeOut));
    EXPECT_TRUE(play().PausedFor(PauseReason::startHold));
    play().Resume(PauseReason::startHold);
    EXPECT_FALSE(play().paused());
}

// Scripts read the owners' state under the names the dump has always shown.
TEST_F(RoomPlayTest, TheDumpReadsThePauseAndTheLessonFromTheirOwners) {
    engine->RegisterType(RoomScene::StaticType());
    engine->RegisterType(Tutorial::StaticType());
    EXPECT_EQ(DumpWorld(*engine)["statics"]["RoomScene"]["bPause"], true);
    play().Resume(PauseReason::startHold);
    StateOf<TutorialState>(*engine).Reset(true);
    const auto statics = DumpWorld(*engine)["statics"];
    EXPECT_EQ(statics["RoomScene"]["bPause"], false);
    EXPECT_EQ(statics["Tutorial"]["bTutorial"], true);
    EXPECT_EQ(statics["Tutorial"]["TutorialPhase"], 0);
}

}  // namespace
}  // namespace tidy::test
