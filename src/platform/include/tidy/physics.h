#pragma once
// 2D colliders on named physics layers and the overlap queries over them.
// There is no simulation: colliders are shapes that queries and the pointer
// router look at.
//
// Shapes live in the object's local space and follow its world transform
// (position, rotation about z, scale; a skewed parent chain is read as if
// its axes stayed square). Queries look at the x and y of world positions.
//
// Order of results: every query lists colliders in the order they
// registered, oldest first. A collider registers when it wakes (Awake: when
// it is added to an active object, or when its object is first activated)
// and leaves the list when it is destroyed. Results are therefore stable
// from frame to frame and independent of where objects sit in the hierarchy.
//
// Which colliders count: enabled colliders on objects active in the
// hierarchy. Triggers count like solid colliders.

#include <initializer_list>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tidy/handle.h"
#include "tidy/math.h"
#include "tidy/object.h"
#include "tidy/system.h"

namespace tidy {

class Engine;
struct TypeInfo;

// Every layer (the default mask of queries).
constexpr int kAllLayers = -1;

// Base of the collider shapes. Not created on its own.
class Collider2D : public Component {
public:
    static const TypeInfo& StaticType();

    Vec2 offset;            // centre of the shape, local units
    bool isTrigger = false;  // only informational: queries see triggers too

    void Awake() override;
    void OnDestroy() override;

    // Counts for queries: enabled and on an object active in the hierarchy.
    bool Counts() const { return IsActiveAndEnabled(); }
    // Whether the shape covers the world point (x, y); edges count as inside.
    virtual bool ContainsPoint(Vec2 world) const = 0;
    // Whether the shape and the world circle touch or overlap.
    virtual bool OverlapsCircle(Vec2 centerWorld, float radius) const = 0;
    // World position of the shape's centre (offset carried through the
    // object's transform).
    Vec2 WorldCenter() const;
};

// A rectangle of `size` local units around `offset`; it turns and scales
// with its object.
class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    static TypeInfo Table();

    Vec2 size{1, 1};  // local units

    bool ContainsPoint(Vec2 world) const override;
    bool OverlapsCircle(Vec2 centerWorld, float radius) const override;
};

// A circle of `radius` local units around `offset`, scaled by the larger of
// |world scale x| and |world scale y|.
class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    static TypeInfo Table();

    float radius = 0.5f;  // local units

    // Radius in world units after scaling.
    float WorldRadius() const;
    bool ContainsPoint(Vec2 world) const override;
    bool OverlapsCircle(Vec2 centerWorld, float radius) const override;
};

class Physics2D : public EngineSystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();

    // Colliders that overlap the circle (world units) on the layers of
    // layerMask (bit i = physics layer i), oldest registered first. The
    // pointers stay valid until the end of the frame.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 centerWorld, float radius, int layerMask = kAllLayers) const;
    // The same into out (cleared first), so a caller can reuse its buffer.
    void OverlapCircleAll(Vec2 centerWorld, float radius, int layerMask, std::vector<Collider2D*>& out) const;
    // The oldest registered collider covering the point, or null.
    Collider2D* OverlapPoint(Vec2 pointWorld, int layerMask = kAllLayers) const;
    // Every collider covering the point, oldest first, into out (cleared).
    void OverlapPointAll(Vec2 pointWorld, int layerMask, std::vector<Collider2D*>& out) const;

    // Mask of the named physics layers. An unknown name logs one line and
    // adds nothing.
    int LayerMask(std::initializer_list<std::string_view> names) const;
    template <class... Names>
    int LayerMask(const Names&... names) const {
        return LayerMask({std::string_view(names)...});
    }

    // Registration, called by the colliders themselves.
    void Register(Collider2D& c);
    void Unregister(const Collider2D& c);
    std::size_t registeredCount() const { return registered_.size(); }

private:
    static bool OnMask(const Collider2D& c, int layerMask);

    std::vector<Handle<Collider2D>> colliders_;  // registration order; may hold stale handles
    std::unordered_set<const Collider2D*> registered_;
    std::size_t unregistered_ = 0;  // since the last sweep
};

}  // namespace tidy
