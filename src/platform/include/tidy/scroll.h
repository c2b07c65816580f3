#pragma once
// ScrollRect: a view that moves its content with drags, keeps it inside the
// viewport (clamped or elastic) and lets it coast after a release.
//
// Geometry, in canvas units with y up: the content's local position (x, y)
// is its centre relative to the viewport's centre; contentSize and
// viewportSize are the two rectangles' sizes. Where the content is larger
// than the viewport along an axis it may move until its edge meets the
// viewport's edge; where it is smaller it rests centred.
//
// Frame behaviour: while dragged the content follows the pointer (screen
// pixels divided by pixelsPerUnit) and the view measures its velocity;
// after the release the velocity decays by decelerationRate per second
// (inertia), and an elastic view springs back inside in about `elasticity`
// seconds. The view updates in LateUpdate on the unscaled frame time.

#include "tidy/handle.h"
#include "tidy/input.h"
#include "tidy/math.h"
#include "tidy/object.h"

namespace tidy {

struct TypeInfo;

class ScrollRect : public Behaviour<ScrollRect>, public PointerEventFilter {
public:
    static TypeInfo Table();

    enum class MovementType { unrestricted = 0, elastic = 1, clamped = 2 };

    Handle<GameObject> content;   // moved by the view; a child of the viewport
    Handle<GameObject> viewport;  // the visible window (informational)
    Vec2 contentSize{100, 100};   // canvas units
    Vec2 viewportSize{100, 100};  // canvas units
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::elastic;
    float elasticity = 0.1f;          // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after 1 s
    Vec2 velocity;                    // canvas units per second; settable
    float pixelsPerUnit = 1;          // screen pixels per canvas unit

    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right /
    // top edge. Axes where the content fits read 0 and ignore writes.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }
    Vec2 contentPosition() const;

    bool WantsPointerEvents() const override { return true; }
    // Touches stop the coasting; drags move the content; clicks bubble on.
    unsigned PointerEventKinds() const override { return kPointerDown | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void LateUpdate() override;

private:
    Vec2 Local(Vec2 screenPx) const { return {screenPx.x / pixelsPerUnit, -screenPx.y / pixelsPerUnit}; }
    // Range of content positions that keep the viewport covered.
    void Limits(Vec2& lo, Vec2& hi) const;
    // How far pos is outside the limits, as the move that brings it back.
    Vec2 Offset(Vec2 pos) const;
    void SetContentPosition(Vec2 pos);

    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, previous_;
};

}  // namespace tidy
