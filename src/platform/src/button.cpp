#include "tidy/button.h"

#include <algorithm>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

// ------------------------------------------------------------- bindings

nlohmann::json FieldCodec<ButtonBinding>::Write(const ButtonBinding& b) {
    nlohmann::json j = {{"target", FieldCodec<Handle<GameObject>>::Write(b.target)}, {"op", b.op}};
    std::visit(
        [&j](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Vec3>) j["arg"] = {v.x, v.y, v.z};
            else if constexpr (!std::is_same_v<T, std::monostate>) j["arg"] = v;
        },
        b.arg);
    return j;
}

void FieldCodec<ButtonBinding>::Read(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx,
                                     std::string_view where) {
    if (!j.is_object()) return detail::WarnType(ctx, where, "{\"target\": ..., \"op\": ...}", j);
    out = {};
    if (j.contains("target")) FieldCodec<Handle<GameObject>>::Read(j["target"], out.target, ctx, where);
    if (j.contains("op")) FieldCodec<std::string>::Read(j["op"], out.op, ctx, where);
    if (out.op.empty()) ctx.Warn(where, "a click binding without \"op\" calls nothing");
    if (!j.contains("arg")) return;
    const nlohmann::json& a = j["arg"];
    if (a.is_null()) out.arg = std::monostate{};
    else if (a.is_boolean()) out.arg = a.get<bool>();
    else if (int i = 0; a.is_number_integer() && detail::NumberAs(a, i)) out.arg = i;
    else if (float f = 0; a.is_number() && detail::NumberAs(a, f)) out.arg = f;
    else if (a.is_string()) out.arg = a.get<std::string>();
    else if (a.is_array()) {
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
