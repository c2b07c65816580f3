#include "tidy/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/reflect.h"

namespace tidy {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The box as the world sees it: a centre and two half-axes (the local
// half-extents carried through the transform, so they include rotation and
// scale of every ancestor).
struct WorldBox {
    Vec2 center;
    Vec2 halfU, halfV;
};

WorldBox BoxInWorld(const GameObject& obj, Vec2 offset, Vec2 size) {
    Vec3 c = obj.TransformPoint({offset.x, offset.y, 0});
    Vec3 u = obj.TransformPoint({offset.x + size.x * 0.5f, offset.y, 0});
    Vec3 v = obj.TransformPoint({offset.x, offset.y + size.y * 0.5f, 0});
    return {c.xy(), (u - c).xy(), (v - c).xy()};
}

// Squared distance from p to the nearest point of the box (0 inside).
float BoxDistanceSq(const WorldBox& b, Vec2 p) {
    Vec2 d = p - b.center;
    Vec2 nearest = b.center;
    for (Vec2 half : {b.halfU, b.halfV}) {
        float len = half.Length();
        // A box squashed flat along one axis has no extent there.
        if (len < 1e-12f) continue;
        Vec2 axis = half * (1.0f / len);
        float t = std::clamp(Dot(d, axis), -len, len);
        nearest = nearest + axis * t;
    }
    Vec2 gap = p - nearest;
    return Dot(gap, gap);
}

}  // namespace

// ------------------------------------------------------------- colliders

const TypeInfo& Collider2D::StaticType() {
    static const TypeInfo info =
        MakeType<Collider2D>("Collider2D", Field("offset", &Collider2D::offset), Field("isTrigger", &Collider2D::isTrigger));
    return info;
}

void Collider2D::Awake() { engine().physics().Register(*this); }
void Collider2D::OnDestroy() { engine().physics().Unregister(*this); }

Vec2 Collider2D::WorldCenter() const { return gameObject().TransformPoint({offset.x, offset.y, 0}).xy(); }

TypeInfo BoxCollider2D::Table() {
    return MakeType<BoxCollider2D>("BoxCollider2D", Base(Collider2D::StaticType()), Field("size", &BoxCollider2D::size));
}

bool BoxCollider2D::ContainsPoint(Vec2 world) const {
    // A small tolerance so that points exactly on a rotated edge stay inside
    // despite rounding.
    return BoxDistanceSq(BoxInWorld(gameObject(), offset, size), world) <= 1e-10f;
}

bool BoxCollider2D::OverlapsCircle(Vec2 centerWorld, float r) const {
    return BoxDistanceSq(BoxInWorld(gameObject(), offset, size), centerWorld) <= r * r;
}

TypeInfo CircleCollider2D::Table() {
    return MakeType<CircleCollider2D>("CircleCollider2D", Base(Collider2D::StaticType()),
                                      Field("radius", &CircleCollider2D::radius));
}

float CircleCollider2D::WorldRadius() const {
    Vec3 s = gameObject().lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::ContainsPoint(Vec2 world) const {
    Vec2 d = world - WorldCenter();
    float r = WorldRadius();
    return Dot(d, d) <= r * r;
}

bool CircleCollider2D::OverlapsCircle(Vec2 centerWorld, float r) const {
    Vec2 d = centerWorld - WorldCenter();
    float sum = WorldRadius() + r;
    return Dot(d, d) <= sum * sum;
}

// --------------------------------------------------------------- queries

Physics2D::Physics2D(Engine& engine) : EngineSystem(engine) {}
Physics2D::~Physics2D() = default;

void Physics2D::Register(Collider2D& c) {
    if (registered_.insert(&c).second) colliders_.emplace_back(&c);
}

void Physics2D::Unregister(const Collider2D& c) {
    if (registered_.erase(&c) == 0) return;
    // The handle goes stale when the collider goes; the list is swept once
    // half of it is stale, so that removing many colliders costs in
    // proportion to their number.
    if (++unregistered_ * 2 <= colliders_.size()) return;
    std::erase_if(colliders_, [this](const Handle<Collider2D>& h) {
        const Collider2D* p = h.Get();
        return !p || !registered_.count(p);
    });
    unregistered_ = 0;
}

bool Physics2D::OnMask(const Collider2D& c, int layerMask) {
    int layer = c.gameObject().layer();
    if (layer < 0 || layer >= 32) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

void Physics2D::OverlapCircleAll(Vec2 centerWorld, float radius, int layerMask, std::vector<Collider2D*>& out) const {
    out.clear();
    for (const auto& h : colliders_) {
        Collider2D* c = h.Get();
        if (c && c->Counts() && OnMask(*c, layerMask) && c->OverlapsCircle(centerWorld, radius)) out.push_back(c);
    }
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centerWorld, float radius, int layerMask) const {
    std::vector<Collider2D*> out;
    OverlapCircleAll(centerWorld, radius, layerMask, out);
    return out;
}

void Physics2D::OverlapPointAll(Vec2 pointWorld, int layerMask, std::vector<Collider2D*>& out) const {
    out.clear();
    for (const auto& h : colliders_) {
        Collider2D* c = h.Get();
        if (c && c->Counts() && OnMask(*c, layerMask) && c->ContainsPoint(pointWorld)) out.push_back(c);
    }
}

Collider2D* Physics2D::OverlapPoint(Vec2 pointWorld, int layerMask) const {
    for (const auto& h : colliders_) {
        Collider2D* c = h.Get();
        if (c && c->Counts() && OnMask(*c, layerMask) && c->ContainsPoint(pointWorld)) return c;
    }
    return nullptr;
}

int Physics2D::LayerMask(std::initializer_list<std::string_view> names) const {
    int mask = 0;
    for (std::string_view n : names) {
        int index = engine_.LayerIndex(n);
        if (index < 0 || index >= 32) {
            LogWarning("Physics2D: no physics layer \"" + std::string(n) + "\"; left out of the mask");
            continue;
        }
        mask |= 1 << index;
    }
    return mask;
}

}  // namespace tidy
