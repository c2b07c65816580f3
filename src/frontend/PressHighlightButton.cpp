#include "frontend/PressHighlightButton.h"

#include "tidy/animator.h"
#include "tidy/button.h"

namespace tidy {

const TypeInfo& PressHighlightButton::StaticType() {
    static const TypeInfo info = MakeType<PressHighlightButton>(
        "PressHighlightButton", Field("changeInteractable", &PressHighlightButton::changeInteractable),
        Field("bPointerIn", &PressHighlightButton::bPointerIn), Field("bPointerUp", &PressHighlightButton::bPointerUp),
        Field("anim", &PressHighlightButton::anim), Field("btn", &PressHighlightButton::btn));
    return info;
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
    if (!bPointerUp) return;
    if (b) b->interactable = true;
    bPointerIn = true;
    bPointerUp = false;
    SetPressedLook(true);
}

void PressHighlightButton::OnPointerUp(const PointerEvent&) {
    bPointerIn = false;
    bPointerUp = true;
    SetPressedLook(false);
}

void PressHighlightButton::OnPointerExit(const PointerEvent&) {
    bPointerIn = false;
    SetPressedLook(false);
    if (!changeInteractable) return;
    if (Button* b = btn.Get()) b->interactable = false;
    if (Animator* a = anim.Get()) a->SetTrigger("Highlighted");
}

}  // namespace tidy
