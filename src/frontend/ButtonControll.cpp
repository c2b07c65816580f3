#include "frontend/ButtonControll.h"

#include "tidy/animator.h"
#include "tidy/button.h"

namespace tidy {

const TypeInfo& ButtonControll::StaticType() {
    static const TypeInfo info = MakeType<ButtonControll>(
        "ButtonControll", Field("changeInteractable", &ButtonControll::changeInteractable),
        Field("bPointerIn", &ButtonControll::bPointerIn), Field("bPointerUp", &ButtonControll::bPointerUp),
        Field("anim", &ButtonControll::anim), Field("btn", &ButtonControll::btn));
    return info;
}

void ButtonControll::Start() {
    anim = GetComponent<Animator>();
    btn = GetComponent<Button>();
}

void ButtonControll::SetPressedLook(bool on) {
    if (Animator* a = anim.Get()) a->SetBool("bPointerIn", on);
}

void ButtonControll::OnPointerDown(const PointerEvent&) {
    Button* b = btn.Get();
    if (!changeInteractable && b && !b->interactable) return;
    if (!bPointerUp) return;
    if (b) b->interactable = true;
    bPointerIn = true;
    bPointerUp = false;
    SetPressedLook(true);
}

void ButtonControll::OnPointerUp(const PointerEvent&) {
    bPointerIn = false;
    bPointerUp = true;
    SetPressedLook(false);
}

void ButtonControll::OnPointerExit(const PointerEvent&) {
    bPointerIn = false;
    SetPressedLook(false);
    if (!changeInteractable) return;
    if (Button* b = btn.Get()) b->interactable = false;
    if (Animator* a = anim.Get()) a->SetTrigger("Highlighted");
}

}  // namespace tidy
