#include "tidy/math.h"

namespace tidy {

Vec3 Quat::Rotate(Vec3 v) const {
    // Most objects are not turned; the formula below gives v exactly then.
    if (x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f) return v;
    // v' = q v q^-1, expanded.
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    float dot = u.x * v.x + u.y * v.y + u.z * v.z;
    float uu = u.x * u.x + u.y * u.y + u.z * u.z;
    return u * (2.0f * dot) + v * (w * w - uu) + cross(u, v) * (2.0f * w);
}

Quat NLerp(Quat a, Quat b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len <= 0) return Quat::Identity();
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace tidy
