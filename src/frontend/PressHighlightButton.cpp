#include "frontend/PressHighlightButton.h"

#include "tidy/animator.h"
#include "tidy/button.h"

namespace tidy {

TypeInfo PressHighlightButton::Table() {
    return MakeType<PressHighlightButton>(
        "PressHighlightButton", Field("changeInteractable", &PressHighlightButton::changeInteractable),
        Field("bPointerIn", &PressHighlightButton::pointerIn), Field("bPointerUp", &PressHighlightButton::pointerUp),
        Field("anim", &PressHighlightButton::anim), Field("btn", &PressHighlightButton::btn));
}

void PressHighlightButton::Start() {
    anim = GetComponent<Animator>();
    btn = GetComponent<Button>();
}

void PressHighlightButton::SetPressedLook(bool on) {
    if (Animator* a = anim.Get()) a->SetBool("bPointerIn", on);
}

void PressHighlightButton::OnPointerDown(const PointerEvent&) {
    Button* b = btn.Get();
    if (!changeInteractable && b && !b->interactable) return;
    if (!pointerUp) return;
    if (b) b->interactable = true;
    pointerIn = true;
    pointerUp = false;
    SetPressedLook(true);
}

void PressHighlightButton::OnPointerUp(const PointerEvent&) {
    pointerIn = false;
    pointerUp = true;
    SetPressedLook(false);
}

void PressHighlightButton::OnPointerExit(const PointerEvent&) {
    pointerIn = false;
    SetPressedLook(false);
    if (!changeInteractable) return;
    if (Button* b = btn.Get()) b->interactable = false;
    if (Animator* a = anim.Get()) a->SetTrigger("Highlighted");
}

}  // namespace tidy
