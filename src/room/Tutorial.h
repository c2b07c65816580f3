#pragma once
// The first-time tutorial of the room: an animated pointer (a hand) shows the
// four gestures of the game one by one, and each lesson waits for the player
// to do it. Items, tools and the hint button ask TutorialRules what the
// lesson allows; this behaviour plays the demonstrations and moves the phase
// on between lessons.

#include <string>

#include "state/GameState.h"
#include "tidy/engine.h"

namespace tidy {

class Animator;
class Button;
class CleaningTool;
class Item;

class Tutorial : public Behaviour<Tutorial> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<Animator> animPointer;  // the hand; a child of the tutorial's root object
    Handle<Button> btnHints;       // locked until the hint lesson
    // toolLessonStart: the first tool slot, where the pointer starts;
    // toolLessonSlot: the slot's holder of the duster; toolLessonEnd: where the demonstrated stroke ends, moved onto
    // the room's nearest dirt of that tool when the lesson starts;
    // tapLessonStart: its first child is the item to tap; dragLessonStart /
    // dragLessonEnd: the item to drag and where it belongs; hintLessonStart:
    // where the hint button is shown.
    Handle<GameObject> toolLessonStart, toolLessonSlot, toolLessonEnd, tapLessonStart, dragLessonStart, dragLessonEnd, hintLessonStart;
    Handle<CleaningTool> lessonTool;  // found by the tool lesson

    // ---- read by the items, the tools and the room's other behaviours

    // The tool and drag lessons are shown again after this long without a
    // try in progress and without success.
    static constexpr double kShowAgainSec = 5.0;
    // A lesson done, the next one starts this long after.
    static constexpr double kNextLessonSec = 1.5;

    void Start() override;
    // The shared instance must not outlive its object (nor its engine).
    void OnDestroy() override;
    // Removes the tutorial: its root object (the pointer's parent), every
    // sequence of this behaviour, and the behaviour itself is switched off.
    void DestroyTut();
    // Plays the lesson that the phase selects, then starts itself again.
    Task TutorialProgress();
    const TaskHandle& progress() const { return progress_; }

    // What the lessons miss in this room's scene, "" when everything is
    // there: the pointer, the first tool in its slot, a tap item under
    // tapLessonStart, a single draggable item under dragLessonStart, and the
    // end points.
    std::string MissingLessonObject() const;
    // A lesson object is set but on its way out with another room's
    // decorations: this room is not the one the lessons are in.
    bool LessonsInAnotherRoom() const;

private:
    Task ToolLesson();
    Task TapLesson();
    Task DragLesson();
    Task HintLesson();
    // Points toolLessonEnd at the start anchor of the open dirt of the first tool
    // nearest to its slot, so the demonstrated stroke really lands on dirt.
    void AimToolLessonAtDirt();
    GameObject* Pointer() const;
    void PointerAt(const Handle<GameObject>& target);
    // The hand's glide from `from` to `to` in the tool and drag lessons: it
    // arrives after 1 s and rests there until kPointerGlideSec.
    static constexpr float kPointerGlideSec = 1.1f;
    // One frame of the glide: glideSec moves on by the frame's time and the
    // hand to its place then. The hand, or null (and nothing moved) when it
    // or an end is missing.
    GameObject* GlidePointer(float& glideSec, const Handle<GameObject>& from, const Handle<GameObject>& to);
    void SetPointerScaleX(float x);
    void Trigger(const char* name);
    void ResetTrigger(const char* name);
    Item* DragItem() const;
    TutorialPhase Phase() const;
    // Only the lessons move the phase themselves; the player's steps come in
    // through TutorialState::CompleteTurn.
    void MoveTo(TutorialPhase phase);
    // The player's turn of the tool or the drag lesson: back to `demo` after
    // kShowAgainSec without a try in progress (holding counts as trying,
    // however long), on to the next lesson kNextLessonSec after `done`.
    Task AwaitPlayersTurn(TutorialPhase turn, TutorialPhase demo, TutorialPhase done, bool (Tutorial::*trying)() const);
    bool ToolHeld() const;  // the lesson's tool is in the player's hand
    bool ItemHeld() const;  // the lesson's item is being dragged
    TaskHandle progress_;  // the lesson sequence started last
};

}  // namespace tidy
