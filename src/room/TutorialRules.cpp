#include "room/TutorialRules.h"

#include "room/Tutorial.h"
#include "state/GameData.h"

namespace tidy {

namespace {

// The first child of a lesson object; `single` also demands that it is the
// only child.
const GameObject* LessonChild(const Engine& engine, Handle<GameObject> Tutorial::*lesson, bool single) {
    const Tutorial* tutorial = StateOf<TutorialState>(engine).instance().Get();
    const GameObject* obj = tutorial ? (tutorial->*lesson).Get() : nullptr;
    if (!obj || obj->childCount() == 0 || (single && obj->childCount() != 1)) return nullptr;
    return obj->child(0);
}

// Items of one template share a name; any of them does the lesson's step.
bool SameItem(const GameObject* lessonItem, const GameObject& item) {
    return lessonItem && lessonItem->name() == item.name();
}

bool InPhase(const Engine& engine, TutorialPhase phase) { return StateOf<TutorialState>(engine).phase() == phase; }

}  // namespace

bool LessonsRun(const Engine& engine) { return StateOf<TutorialState>(engine).active() && StateOf<PlayerProgress>(engine).tutorialShown() == 0; }

bool PlayersTurn(const Engine& engine) {
    switch (StateOf<TutorialState>(engine).phase()) {
        case TutorialPhase::toolTurn:
        case TutorialPhase::tapTurn:
        case TutorialPhase::dragTurn:
        case TutorialPhase::hintTurn: return true;
        default: return false;
    }
}

const GameObject* TapLessonItem(const Engine& engine) { return LessonChild(engine, &Tutorial::tapLessonStart, false); }
const GameObject* DragLessonItem(const Engine& engine) { return LessonChild(engine, &Tutorial::dragLessonStart, true); }

bool AllowsTap(const Engine& engine, const GameObject& item) {
    return !LessonsRun(engine) || (InPhase(engine, TutorialPhase::tapTurn) && SameItem(TapLessonItem(engine), item));
}

bool AllowsDrag(const Engine& engine, const GameObject& item) {
    return !LessonsRun(engine) || (InPhase(engine, TutorialPhase::dragTurn) && SameItem(DragLessonItem(engine), item));
}

bool AllowsTool(const Engine& engine, int slot) {
    return !LessonsRun(engine) || (slot == 1 && InPhase(engine, TutorialPhase::toolTurn));
}

bool AllowsHint(const Engine& engine) { return !LessonsRun(engine) || InPhase(engine, TutorialPhase::hintTurn); }

void RecordToolStroke(Engine& engine) {
    if (LessonsRun(engine)) StateOf<TutorialState>(engine).CompleteTurn(TutorialPhase::toolTurn);
}

void RecordLessonTap(Engine& engine) {
    if (LessonsRun(engine)) StateOf<TutorialState>(engine).CompleteTurn(TutorialPhase::tapTurn);
}

void RecordItemPlaced(Engine& engine) {
    StateOf<TutorialState>(engine).CompleteTurn(TutorialPhase::dragTurn);
}

void RecordHintPressed(Engine& engine) {
    if (LessonsRun(engine)) StateOf<TutorialState>(engine).CompleteTurn(TutorialPhase::hintTurn);
}

bool TutorialHintShowing(const Engine& engine) { return InPhase(engine, TutorialPhase::hintShown); }

void FinishTutorial(Engine& engine, Settings& store) {
    StateOf<TutorialState>(engine).Finish();
    RecordTutorialFinished(StateOf<PlayerProgress>(engine), store);
}

}  // namespace tidy
