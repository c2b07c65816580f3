#pragma once
// Beside a canvas button and its animator: tells the animator while a finger
// is on the button (bool "bPointerIn"), and, with changeInteractable, cancels
// a press whose finger slides off (the button goes non-interactable until
// the next press), so lifting the finger outside never clicks.

#include "tidy/engine.h"
#include "tidy/input.h"

namespace tidy {

class Animator;
class Button;

class PressHighlightButton : public Behaviour<PressHighlightButton>, public PointerEventFilter {
public:
    static TypeInfo Table();

    bool changeInteractable = true;  // leaving disables, the next press enables again
    bool pointerIn = false;         // a finger is on the button
    bool pointerUp = true;          // the last press has been released
    Handle<Animator> anim;           // the animator on the same object
    Handle<Button> btn;              // the button on the same object

    // Takes the animator and the button of its object.
    void Start() override;

    bool WantsPointerEvents() const override { return true; }
    // Press, release and leaving only; clicks and drags go on to the button
    // and to a scroll view above.
    unsigned PointerEventKinds() const override { return kPointerDown | kPointerUp | kPointerExit; }
    // Ignored while the previous press is held, and, without
    // changeInteractable, on a button the game has switched off.
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Pressed look off; with changeInteractable the button is switched off
    // and its animator gets "Highlighted".
    void OnPointerExit(const PointerEvent& e) override;

private:
    void SetPressedLook(bool on);
};

}  // namespace tidy
