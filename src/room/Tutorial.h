#pragma once
// The first-time tutorial of the room: its lesson objects and shared phase.

#include "tidy/engine.h"

namespace tidy {

class Animator;
class Button;
class CleaningTool;
class Item;

class Tutorial : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Animator> animPointer;
    Handle<Button> btnHints;
    Handle<GameObject> F1Start, F1End, F2Start, F3Start, F3End, F4Start;
    Handle<CleaningTool> ct1;
    Handle<Item> itBear;

    static bool bTutorial;
    static Handle<Tutorial> Instance;
    static std::int32_t TutorialPhase;

    void Start() override;
    // The shared instance must not outlive its object (nor its engine).
    void OnDestroy() override;
    // Removes the tutorial: its root object (the pointer's parent), every
    // sequence of this behaviour, and the behaviour itself is switched off.
    void DestroyTut();
    // Plays the lesson that TutorialPhase selects, then starts itself again.
    Task TutorialProgress();
};

}  // namespace tidy
