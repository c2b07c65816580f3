#pragma once
// Follows the pointer while dragged: the simplest useful drag behaviour,
// for tools, editors and the engine's demo scene.

#include "tidy/engine.h"

namespace tidy {

class Draggable : public Behaviour<Draggable> {
public:
    static TypeInfo Table();

    bool dragging = false;
    int drags = 0;  // finished drags, for scripts and tests

    bool WantsPointerEvents() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

private:
    Vec3 grabOffset_;  // world position minus pointer, so the grab point stays under the finger
};

}  // namespace tidy
