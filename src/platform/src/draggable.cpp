#include "tidy/draggable.h"

#include "tidy/input.h"
#include "tidy/render.h"

namespace tidy {

TypeInfo Draggable::Table() {
    return MakeType<Draggable>("Draggable", Field("dragging", &Draggable::dragging), Field("drags", &Draggable::drags));
}

namespace {
Vec3 PointerWorld(const Engine& engine, Vec2 screen) {
    const Camera* cam = Camera::Main(engine);
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vec3{};
}
}  // namespace

void Draggable::OnBeginDrag(const PointerEvent& e) {
    dragging = true;
    // Measured from where the finger went down: the drag only begins once
    // it has moved a little, and the object must not jump by that much.
    Vec3 p = PointerWorld(engine(), e.pressPosition);
    Vec3 here = gameObject().position();
    grabOffset_ = {here.x - p.x, here.y - p.y, 0};
}

void Draggable::OnDrag(const PointerEvent& e) {
    if (!dragging) return;
    Vec3 p = PointerWorld(engine(), e.position) + grabOffset_;
    gameObject().SetPosition({p.x, p.y, gameObject().position().z});
}

void Draggable::OnEndDrag(const PointerEvent& e) {
    OnDrag(e);
    dragging = false;
    ++drags;
}

}  // namespace tidy
