#include "tidy/button.h"

#include "internal/json.h"

#include <algorithm>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

// ------------------------------------------------------------- bindings

void FieldCodec<ButtonBinding>::Write(const ButtonBinding& b, DataOut out) {
    out.Record();
    FieldCodec<Handle<GameObject>>::Write(b.target, out.Member("target"));
    out.Member("op").String(b.op);
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (!std::is_same_v<T, std::monostate>) FieldCodec<T>::Write(v, out.Member("arg"));
        },
        b.arg);
}

void FieldCodec<ButtonBinding>::Read(DataView j, ButtonBinding& out, LoadContext& ctx, std::string_view where) {
    if (!j.IsRecord()) return detail::WarnType(ctx, where, "{\"target\": ..., \"op\": ...}", j);
    out = {};
    if (DataView t = j.Member("target"); !t.IsMissing()) FieldCodec<Handle<GameObject>>::Read(t, out.target, ctx, where);
    if (DataView op = j.Member("op"); !op.IsMissing()) FieldCodec<std::string>::Read(op, out.op, ctx, where);
    if (out.op.empty()) detail::Warn(ctx, where, "a click binding without \"op\" calls nothing");
    const DataView a = j.Member("arg");
    if (a.IsMissing()) return;
    if (a.IsNull()) out.arg = std::monostate{};
    else if (a.IsBool()) out.arg = a.Bool();
    else if (int i = 0; a.IsInteger() && NumberAs(a, i)) out.arg = i;
    else if (float f = 0; a.IsNumber() && NumberAs(a, f)) out.arg = f;
    else if (a.IsString()) out.arg = a.String();
    else if (a.IsList()) {
        Vec3 v;
        FieldCodec<Vec3>::Read(a, v, ctx, where);
        out.arg = v;
    } else {
        detail::WarnType(ctx, where, "an argument (bool, number, string or [x, y, z])", a);
    }
}

// --------------------------------------------------------------- button

TypeInfo Button::Table() {
    return MakeType<Button>(
        "Button", Field("interactable", &Button::interactable), Field("onClick", &Button::onClick),
        Field("normalColor", &Button::normalColor), Field("pressedColor", &Button::pressedColor),
        Field("disabledColor", &Button::disabledColor));
}

int Button::AddListener(std::function<void()> fn) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void Button::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Any enabled canvas group on the way up can switch the button off.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Button::InvokeClick() {
    // Copies: a call may change the bindings or listeners, or destroy the
    // button (which then still lives until the end of the frame).
    std::vector<ButtonBinding> bindings = onClick;
    for (const ButtonBinding& b : bindings) {
        GameObject* target = b.target.Get();
        if (!target) {
            LogError("Button \"" + gameObject().Path() + "\": the target of \"" + b.op + "\" is missing");
            continue;
        }
        int called = 0;
        Handle<GameObject> keep(target);
        for (std::size_t i = 0; keep && i < target->components().size(); ++i) {
            Component& c = *target->components()[i];
            if (const OpInfo* op = c.Type().FindOp(b.op)) {
                op->invoke(c, b.arg);
                ++called;
            }
        }
        if (called == 0)
            LogError("Button \"" + gameObject().Path() + "\": no operation \"" + b.op + "\" on \"" + target->Path() + "\"");
    }
    auto listeners = listeners_;
    for (auto& l : listeners) l.second();
}

void Button::OnPointerDown(const PointerEvent&) {
    pointerDown_ = true;
    pointerInside_ = true;
}

void Button::OnPointerUp(const PointerEvent&) { pointerDown_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) InvokeClick();
}

void Button::OnPointerEnter(const PointerEvent&) { pointerInside_ = true; }
void Button::OnPointerExit(const PointerEvent&) { pointerInside_ = false; }

}  // namespace tidy
