#include "room/TutorialRules.h"

#include "room/Tutorial.h"
#include "state/GameData.h"

namespace tidy {

namespace {

// The first child of a lesson object; `single` also demands that it is the
// only child.
const GameObject* LessonChild(const GameState& state, Handle<GameObject> Tutorial::*lesson, bool single) {
    const Tutorial* tutorial = state.tutorial.instance().Get();
    const GameObject* obj = tutorial ? (tutorial->*lesson).Get() : nullptr;
    if (!obj || obj->childCount() == 0 || (single && obj->childCount() != 1)) return nullptr;
    return obj->child(0);
}

// Items of one template share a name; any of them does the lesson's step.
bool SameItem(const GameObject* lessonItem, const GameObject& item) {
    return lessonItem && lessonItem->name() == item.name();
}

bool InPhase(const GameState& state, TutorialPhase phase) { return state.tutorial.phase() == phase; }

}  // namespace

bool LessonsRun(const GameState& state) { return state.tutorial.active() && state.progress.tutorialShown == 0; }

bool PlayersTurn(const GameState& state) {
    switch (state.tutorial.phase()) {
        case TutorialPhase::toolTurn:
        case TutorialPhase::tapTurn:
        case TutorialPhase::dragTurn:
        case TutorialPhase::hintTurn: return true;
        default: return false;
    }
}

const GameObject* TapLessonItem(const GameState& state) { return LessonChild(state, &Tutorial::tapLessonStart, false); }
const GameObject* DragLessonItem(const GameState& state) { return LessonChild(state, &Tutorial::dragLessonStart, true); }

bool AllowsTap(const GameState& state, const GameObject& item) {
    return !LessonsRun(state) || (InPhase(state, TutorialPhase::tapTurn) && SameItem(TapLessonItem(state), item));
}

bool AllowsDrag(const GameState& state, const GameObject& item) {
    return !LessonsRun(state) || (InPhase(state, TutorialPhase::dragTurn) && SameItem(DragLessonItem(state), item));
}

bool AllowsTool(const GameState& state, int slot) {
    return !LessonsRun(state) || (slot == 1 && InPhase(state, TutorialPhase::toolTurn));
}

bool AllowsHint(const GameState& state) { return !LessonsRun(state) || InPhase(state, TutorialPhase::hintTurn); }

void RecordToolStroke(GameState& state) {
    if (LessonsRun(state)) state.tutorial.CompleteTurn(TutorialPhase::toolTurn);
}

void RecordLessonTap(GameState& state) {
    if (LessonsRun(state)) state.tutorial.CompleteTurn(TutorialPhase::tapTurn);
}

void RecordItemPlaced(GameState& state) {
    state.tutorial.CompleteTurn(TutorialPhase::dragTurn);
}

void RecordHintPressed(GameState& state) {
    if (LessonsRun(state)) state.tutorial.CompleteTurn(TutorialPhase::hintTurn);
}

bool TutorialHintShowing(const GameState& state) { return InPhase(state, TutorialPhase::hintShown); }

void FinishTutorial(GameState& state, Settings& store) {
    state.tutorial.Finish();
    RecordTutorialFinished(state.progress, store);
}

}  // namespace tidy
