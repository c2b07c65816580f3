#pragma once
// JSON forms of the field types component tables may use. Included by
// reflect.h; add a FieldCodec specialisation next to a new field type.
//
// Forms: bool, number, string; Vec2 [x, y]; Vec3 [x, y, z]; Color
// [r, g, b, a] (0..1); Quat as degrees about z (a number) or [x, y, z, w];
// enums as their integer; vectors as arrays; references to objects and
// components as the object's slash path from its root, or null.
//
// Every Read is total: a value of the wrong type or out of the field type's
// range logs one line (file, field, what was found) and leaves the field's
// default in place. Nothing here throws.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <string_view>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidy {

struct LoadContext;
class GameObject;
class Component;
struct TypeInfo;

namespace detail {
void WarnType(const LoadContext& ctx, std::string_view where, const char* expected, const nlohmann::json& got);
// The first 80 characters of a value's compact text, then "...", for log
// lines. Written without recursing and without writing the rest, so that
// neither a value nested a hundred thousand deep nor a megabyte of it costs
// more than its first characters.
std::string ShortJson(const nlohmann::json& j);
// True when arrays and objects nest more than `limit` levels in j ([1] is
// one level). Walks without recursing and stops at the first too deep.
bool NestedDeeperThan(const nlohmann::json& j, int limit);
// Finds an object by reference path once the whole file exists.
GameObject* ResolvePath(const LoadContext& ctx, std::string_view path);
Component* FindComponentOf(GameObject* obj, const TypeInfo& type);
std::string PathOfComponent(const Component* c);
void DeferFixup(LoadContext& ctx, std::function<void()> fn);

// j as T when j is a number that T can hold (floats: finite and within
// float's range; integers: within T's range, fractions cut towards zero).
// False for anything else, so no conversion below is ever undefined.
template <class T>
bool NumberAs(const nlohmann::json& j, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if constexpr (std::is_integral_v<T>) {
            if (v > static_cast<std::uint64_t>(L::max())) return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(L::max())) return false;
            } else {
                if (v < static_cast<std::int64_t>(L::min()) || v > static_cast<std::int64_t>(L::max())) return false;
            }
        }
        out = static_cast<T>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<T>) {
        d = std::trunc(d);
        // Both bounds are exact in a double: min is 0 or -2^digits, and
        // 2^digits is one above max.
        if (d < static_cast<double>(L::min()) || !(d < std::ldexp(1.0, L::digits))) return false;
    } else {
        if (std::fabs(d) > static_cast<double>(L::max())) return false;
    }
    out = static_cast<T>(d);
    return true;
}
// A JSON array of exactly n numbers that fit float.
bool FloatsOf(const nlohmann::json& j, std::size_t n, float* out);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static nlohmann::json Write(bool v) { return v; }
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx, std::string_view where) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<std::int64_t>() != 0;
        else detail::WarnType(ctx, where, "a boolean", j);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static nlohmann::json Write(T v) { return v; }
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx, std::string_view where) {
        if (!detail::NumberAs(j, out)) detail::WarnType(ctx, where, std::is_integral_v<T> ? "a whole number in range" : "a number in range", j);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static nlohmann::json Write(T v) { return static_cast<U>(v); }
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx, std::string_view where) {
        U u{};
        if (j.is_number_integer() && detail::NumberAs(j, u)) out = static_cast<T>(u);
        else detail::WarnType(ctx, where, "an integer", j);
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::json Write(const std::string& v) { return v; }
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx, std::string_view where) {
        if (j.is_string()) out = j.get<std::string>();
        else if (j.is_null()) out.clear();
        else detail::WarnType(ctx, where, "a string", j);
    }
};

template <>
struct FieldCodec<Vec2> {
    static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
    static void Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx, std::string_view where) {
        float f[2];
        if (detail::FloatsOf(j, 2, f)) out = {f[0], f[1]};
        else detail::WarnType(ctx, where, "[x, y]", j);
    }
};

template <>
struct FieldCodec<Vec3> {
    static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
    static void Read(const nlohmann::json& j, Vec3& out, LoadContext& ctx, std::string_view where) {
        float f[3] = {0, 0, 0};
        if (detail::FloatsOf(j, 3, f) || detail::FloatsOf(j, 2, f)) out = {f[0], f[1], f[2]};
        else detail::WarnType(ctx, where, "[x, y, z]", j);
    }
};

template <>
struct FieldCodec<Color> {
    static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx, std::string_view where);
};

template <>
struct FieldCodec<Quat> {
    static nlohmann::json Write(Quat q) { return q.ZDegrees(); }
    static void Read(const nlohmann::json& j, Quat& out, LoadContext& ctx, std::string_view where) {
        float f[4];
        if (detail::NumberAs(j, f[0])) out = Quat::AboutZ(f[0]);
        else if (detail::FloatsOf(j, 4, f)) out = {f[0], f[1], f[2], f[3]};
        else detail::WarnType(ctx, where, "degrees or [x, y, z, w]", j);
    }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
    static nlohmann::json Write(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, std::string_view where) {
        if (!j.is_array()) return detail::WarnType(ctx, where, "an array", j);
        out.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx, where);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static nlohmann::json Write(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Read(const nlohmann::json& j, std::array<T, N>& out, LoadContext& ctx, std::string_view where) {
        if (!j.is_array() || j.size() != N) return detail::WarnType(ctx, where, "an array of fixed length", j);
        for (std::size_t i = 0; i < N; ++i) FieldCodec<T>::Read(j[i], out[i], ctx, where);
    }
};

// References: written as paths, resolved after the whole file is built.
template <>
struct FieldCodec<Handle<GameObject>> {
    static nlohmann::json Write(const Handle<GameObject>& h);
    static void Read(const nlohmann::json& j, Handle<GameObject>& out, LoadContext& ctx, std::string_view where);
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static nlohmann::json Write(const Handle<T>& h) {
        const T* c = h.Get();
        if (!c) return nullptr;
        return detail::PathOfComponent(c);
    }
    static void Read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx, std::string_view where) {
        if (j.is_null()) { out = {}; return; }
        if (!j.is_string()) return detail::WarnType(ctx, where, "an object path", j);
        std::string path = j.get<std::string>();
        std::string field(where);
        Handle<T>* target = &out;
        detail::DeferFixup(ctx, [target, path, field, &ctx]() {
            GameObject* obj = detail::ResolvePath(ctx, path);
            Component* c = obj ? detail::FindComponentOf(obj, T::StaticType()) : nullptr;
            if (!c) {
                ctx.Warn(field, "no " + T::StaticType().name + " at \"" + path + "\"");
                *target = {};
                return;
            }
            *target = Handle<T>(static_cast<T*>(c));
        });
    }
};

}  // namespace tidy
