// What each lesson of the tutorial lets the player do, and which steps move
// it on: the rules items, tools, the hint button and the planner share.

#include <gtest/gtest.h>

#include "state/tutorial_access.h"

#include "room/TutorialRules.h"
#include "state/GameState.h"
#include "test_support.h"

namespace tidy::test {
namespace {

// A bare engine with the game's state, in the lesson's phase.
std::unique_ptr<Engine> InLesson(TutorialPhase phase) {
    static TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    AddGameState(*engine);
    StateOf<TutorialState>(*engine).SetDue(true);
    StateOf<PlayerProgress>(*engine).LoadTutorialShown(0);
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), phase);
    return engine;
}

struct PhaseCase {
    TutorialPhase phase;
    bool toolOne, toolTwo, hint, playersTurn;
};

TEST(TutorialRules, EachTurnAllowsOnlyItsOwnGesture) {
    for (const PhaseCase& c : {PhaseCase{TutorialPhase::toolDemo, false, false, false, false},
                               PhaseCase{TutorialPhase::toolTurn, true, false, false, true},
                               PhaseCase{TutorialPhase::toolDone, false, false, false, false},
                               PhaseCase{TutorialPhase::tapTurn, false, false, false, true},
                               PhaseCase{TutorialPhase::dragDemo, false, false, false, false},
                               PhaseCase{TutorialPhase::dragTurn, false, false, false, true},
                               PhaseCase{TutorialPhase::hintTurn, false, false, true, true},
                               PhaseCase{TutorialPhase::hintShown, false, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        const std::unique_ptr<Engine> state = InLesson(c.phase);
        EXPECT_EQ(AllowsTool(*state, 1), c.toolOne);
        EXPECT_EQ(AllowsTool(*state, 2), c.toolTwo);
        EXPECT_EQ(AllowsHint(*state), c.hint);
        EXPECT_EQ(PlayersTurn(*state), c.playersTurn);
    }
}

TEST(TutorialRules, OutsideTheLessonsEverythingIsAllowed) {
    const std::unique_ptr<Engine> done = InLesson(TutorialPhase::toolTurn);
    StateOf<PlayerProgress>(*done).TutorialFinished();  // finished before: the lessons do not decide
    const std::unique_ptr<Engine> off = InLesson(TutorialPhase::toolTurn);
    StateOf<TutorialState>(*off).SetDue(false);
    for (const Engine* state : {done.get(), off.get()}) {
        EXPECT_FALSE(LessonsRun(*state));
        EXPECT_TRUE(AllowsTool(*state, 2));
        EXPECT_TRUE(AllowsHint(*state));
    }
}

TEST(TutorialRules, WithoutTheTutorialObjectNoTapOrDragLessonItemIsAllowed) {
    // The tap and drag lessons name their items through the tutorial's
    // lesson objects; without them nothing may be taken for the lesson's.
    const std::unique_ptr<Engine> tap = InLesson(TutorialPhase::tapTurn);
    const std::unique_ptr<Engine> drag = InLesson(TutorialPhase::dragTurn);
    EXPECT_EQ(TapLessonItem(*tap), nullptr);
    EXPECT_EQ(DragLessonItem(*drag), nullptr);
}

struct StepCase {
    const char* name;
    void (*step)(Engine&);
    TutorialPhase from, to;
};

TEST(TutorialRules, EachStepMovesItsOwnTurnOnAndNoOther) {
    const StepCase cases[] = {
        {"stroke", RecordToolStroke, TutorialPhase::toolTurn, TutorialPhase::toolDone},
        {"tap", RecordLessonTap, TutorialPhase::tapTurn, TutorialPhase::tapDone},
        {"drop", RecordItemPlaced, TutorialPhase::dragTurn, TutorialPhase::dragDone},
        {"hint", RecordHintPressed, TutorialPhase::hintTurn, TutorialPhase::hintShown},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Engine> state = InLesson(c.from);
        c.step(*state);
        EXPECT_EQ(StateOf<TutorialState>(*state).phase(), c.to);
        for (const StepCase& other : cases) {
            if (other.from == c.from) continue;
            const std::unique_ptr<Engine> elsewhere = InLesson(other.from);
            c.step(*elsewhere);
            EXPECT_EQ(StateOf<TutorialState>(*elsewhere).phase(), other.from) << "in the " << other.name << " turn";
        }
    }
}

}  // namespace
}  // namespace tidy::test
