// What each lesson of the tutorial lets the player do, and which steps move
// it on: the rules items, tools, the hint button and the planner share.

#include <gtest/gtest.h>

#include "state/tutorial_access.h"

#include "room/TutorialRules.h"
#include "state/GameState.h"

namespace tidy::test {
namespace {

GameState InLesson(TutorialPhase phase) {
    GameState state;
    state.tutorial.SetDue(true);
    state.progress.tutorialShown = 0;
    TutorialStateForTests::MoveTo(state.tutorial, phase);
    return state;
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
        const GameState state = InLesson(c.phase);
        EXPECT_EQ(AllowsTool(state, 1), c.toolOne);
        EXPECT_EQ(AllowsTool(state, 2), c.toolTwo);
        EXPECT_EQ(AllowsHint(state), c.hint);
        EXPECT_EQ(PlayersTurn(state), c.playersTurn);
    }
}

TEST(TutorialRules, OutsideTheLessonsEverythingIsAllowed) {
    GameState done = InLesson(TutorialPhase::toolTurn);
    done.progress.tutorialShown = 1;  // finished before: the lessons do not decide
    GameState off = InLesson(TutorialPhase::toolTurn);
    off.tutorial.SetDue(false);
    for (const GameState* state : {&done, &off}) {
        EXPECT_FALSE(LessonsRun(*state));
        EXPECT_TRUE(AllowsTool(*state, 2));
        EXPECT_TRUE(AllowsHint(*state));
    }
}

TEST(TutorialRules, WithoutTheTutorialObjectNoTapOrDragLessonItemIsAllowed) {
    // The tap and drag lessons name their items through the tutorial's
    // lesson objects; without them nothing may be taken for the lesson's.
    const GameState tap = InLesson(TutorialPhase::tapTurn);
    const GameState drag = InLesson(TutorialPhase::dragTurn);
    EXPECT_EQ(TapLessonItem(tap), nullptr);
    EXPECT_EQ(DragLessonItem(drag), nullptr);
}

struct StepCase {
    const char* name;
    void (*step)(GameState&);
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
        GameState state = InLesson(c.from);
        c.step(state);
        EXPECT_EQ(state.tutorial.phase(), c.to);
        for (const StepCase& other : cases) {
            if (other.from == c.from) continue;
            GameState elsewhere = InLesson(other.from);
            c.step(elsewhere);
            EXPECT_EQ(elsewhere.tutorial.phase(), other.from) << "in the " << other.name << " turn";
        }
    }
}

}  // namespace
}  // namespace tidy::test
