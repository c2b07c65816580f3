#include "tidy/scroll.h"

#include <algorithm>
#include <cmath>

#include "tidy/engine.h"
#include "tidy/reflect.h"

namespace tidy {

namespace {

// How far an elastic view gives when pulled `over` units past its edge: less
// and less the further it is pulled, never more than the view's size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float give = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -give : give;
}

// Critically damped spring towards target (the usual smooth-damp form);
// speed is carried between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

}  // namespace

TypeInfo ScrollRect::Table() {
    return MakeType<ScrollRect>(
        "ScrollRect", Field("content", &ScrollRect::content), Field("viewport", &ScrollRect::viewport),
        Field("contentSize", &ScrollRect::contentSize), Field("viewportSize", &ScrollRect::viewportSize),
        Field("horizontal", &ScrollRect::horizontal), Field("vertical", &ScrollRect::vertical),
        Field("movementType", &ScrollRect::movementType), Field("elasticity", &ScrollRect::elasticity),
        Field("inertia", &ScrollRect::inertia), Field("decelerationRate", &ScrollRect::decelerationRate),
        Field("velocity", &ScrollRect::velocity), Field("pixelsPerUnit", &ScrollRect::pixelsPerUnit));
}

Vec2 ScrollRect::contentPosition() const {
    const GameObject* c = content.Get();
    return c ? c->localPosition().xy() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 pos) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec3 p = c->localPosition();
    if (horizontal) p.x = pos.x;
    if (vertical) p.y = pos.y;
    c->SetLocalPosition(p);
}

void ScrollRect::Limits(Vec2& lo, Vec2& hi) const {
    for (int a = 0; a < 2; ++a) {
        float slack = std::max(0.0f, (Axis(contentSize, a) - Axis(viewportSize, a)) * 0.5f);
        SetAxis(lo, a, -slack);
        SetAxis(hi, a, slack);
    }
}

Vec2 ScrollRect::Offset(Vec2 pos) const {
    if (movementType == MovementType::unrestricted) return {};
    Vec2 lo, hi;
    Limits(lo, hi);
    Vec2 off;
    if (horizontal) off.x = std::clamp(pos.x, lo.x, hi.x) - pos.x;
    if (vertical) off.y = std::clamp(pos.y, lo.y, hi.y) - pos.y;
    return off;
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 lo, hi, pos = contentPosition(), out;
    Limits(lo, hi);
    for (int a = 0; a < 2; ++a) {
        float span = Axis(hi, a) - Axis(lo, a);
        // Moving the content towards +x shows its left edge: hence hi - pos.
        if (span > 0) SetAxis(out, a, (Axis(hi, a) - Axis(pos, a)) / span);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    Vec2 lo, hi, pos = contentPosition();
    Limits(lo, hi);
    for (int a = 0; a < 2; ++a) {
        float span = Axis(hi, a) - Axis(lo, a);
        if (span > 0) SetAxis(pos, a, Axis(hi, a) - Axis(n, a) * span);
    }
    SetContentPosition(pos);
    previous_ = contentPosition();
}

void ScrollRect::OnPointerDown(const PointerEvent&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    if (e.pointerId != 0 && dragging_) return;  // one finger drives the view
    velocity = {};
    dragging_ = true;
    // From where the finger went down, so the content stays under it once
    // the drag threshold is passed.
    pointerStart_ = Local(e.pressPosition);
    contentStart_ = contentPosition();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    Vec2 pos = contentStart_ + (Local(e.position) - pointerStart_);
    Vec2 off = Offset(pos);
    pos = pos + off;
    if (movementType == MovementType::elastic) {
        // Past the edge the content follows the finger less and less.
        if (off.x != 0) pos.x -= RubberDelta(off.x, viewportSize.x);
        if (off.y != 0) pos.y -= RubberDelta(off.y, viewportSize.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = engine().time().unscaledDeltaTime;
    Vec2 current = contentPosition();
    if (!dragging_ && dt > 0) {
        Vec2 off = Offset(current);
        if (off != Vec2{} || velocity != Vec2{}) {
            Vec2 pos = current;
            for (int a = 0; a < 2; ++a) {
                float v = Axis(velocity, a);
                float o = Axis(off, a);
                if (movementType == MovementType::elastic && o != 0) {
                    SetAxis(pos, a, SmoothDamp(Axis(pos, a), Axis(pos, a) + o, v, elasticity, dt));
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    SetAxis(pos, a, Axis(pos, a) + v * dt);
                } else {
                    v = 0;
                }
                SetAxis(velocity, a, v);
            }
            if (movementType == MovementType::clamped) pos = pos + Offset(pos);
            SetContentPosition(pos);
            current = contentPosition();
        }
    }
    if (dragging_ && inertia && dt > 0) {
        // Smoothed, so that one uneven frame does not decide the fling.
        Vec2 measured = (current - previous_) * (1 / dt);
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (measured - velocity) * k;
    }
    previous_ = current;
}

}  // namespace tidy
