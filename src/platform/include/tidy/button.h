#pragma once
// Button: a pointer target that calls operations by name when clicked.
//
// A click (press and release on the button without a drag, see Input) on an
// interactable button calls, in order, every binding of onClick and then
// every listener added by code. A binding names a target object and an
// operation; the operation is called on every component of the target that
// has it in its class table, with the binding's argument.
//
// Scene form of a binding:
//   {"target": "Main Camera", "op": "OnStartPressed"}
//   {"target": "Canvas", "op": "ShowPanel", "arg": "OptionsPanel"}
// "arg" is optional: true/false, an integer, a number, a string or [x, y, z].

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tidy/handle.h"
#include "tidy/input.h"
#include "tidy/math.h"
#include "tidy/object.h"
#include "tidy/reflect.h"
#include "tidy/value.h"

namespace tidy {

struct ButtonBinding {
    Handle<GameObject> target;  // object whose components receive the call
    std::string op;             // operation name in their class tables
    Value arg;                  // passed to operations that take an argument
};

template <>
struct FieldCodec<ButtonBinding> {
    static void Write(const ButtonBinding& b, DataOut out);
    static void Read(DataView j, ButtonBinding& out, LoadContext& ctx, std::string_view where);
};

class Button : public Behaviour<Button>, public PointerEventFilter {
public:
    static TypeInfo Table();

    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    // Tints applied to targetGraphic (optional) as the state changes.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Listener called after the bindings on every click. Returns an id for
    // RemoveListener. The button keeps the function until removed.
    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners();

    // Own flag, and no canvas group above switched to non-interactable.
    bool IsInteractable() const;
    // A pointer is down on the button and still over it.
    bool pressed() const { return pointerDown_ && pointerInside_; }
    // Runs the click's calls now (as a click would, interactable or not).
    void InvokeClick();

    bool WantsPointerEvents() const override { return true; }
    // Presses, clicks and hover; drags bubble on (to a scroll view).
    unsigned PointerEventKinds() const override {
        return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit;
    }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace tidy
