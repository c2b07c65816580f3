#pragma once
// Data forms of the field types component tables may use. Included by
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
#include <functional>
#include <string_view>
#include <string>
#include <type_traits>
#include <vector>

#include "tidy/data.h"

namespace tidy {

struct LoadContext;
class GameObject;
class Component;
struct TypeInfo;

namespace detail {
// Logs one line "<file>: <where>: <what>" for the file being read.
void Warn(const LoadContext& ctx, std::string_view where, std::string_view what);
// Logs that `where` expected something else than it got; the default stays.
void WarnType(const LoadContext& ctx, std::string_view where, const char* expected, DataView got);
// Finds an object by reference path once the whole file exists.
GameObject* ResolvePath(const LoadContext& ctx, std::string_view path);
Component* FindComponentOf(GameObject* obj, const TypeInfo& type);
std::string PathOfComponent(const Component* c);
void DeferFixup(LoadContext& ctx, std::function<void()> fn);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Write(bool v, DataOut out) { out.Bool(v); }
    static void Read(DataView j, bool& out, LoadContext& ctx, std::string_view where) {
        if (j.IsBool()) out = j.Bool();
        else if (j.IsUnsigned()) out = j.UInt() != 0;
        else if (j.IsInteger()) out = j.Int() != 0;
        else detail::WarnType(ctx, where, "a boolean", j);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(T v, DataOut out) { out.NumberOf(v); }
    static void Read(DataView j, T& out, LoadContext& ctx, std::string_view where) {
        if (!NumberAs(j, out)) detail::WarnType(ctx, where, std::is_integral_v<T> ? "a whole number in range" : "a number in range", j);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Write(T v, DataOut out) { out.NumberOf(static_cast<U>(v)); }
    static void Read(DataView j, T& out, LoadContext& ctx, std::string_view where) {
        U u{};
        if (j.IsInteger() && NumberAs(j, u)) out = static_cast<T>(u);
        else detail::WarnType(ctx, where, "an integer", j);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Write(const std::string& v, DataOut out) { out.String(v); }
    static void Read(DataView j, std::string& out, LoadContext& ctx, std::string_view where) {
        if (j.IsString()) out = j.String();
        else if (j.IsNull()) out.clear();
        else detail::WarnType(ctx, where, "a string", j);
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Write(Vec2 v, DataOut out) {
        const float f[2] = {v.x, v.y};
        out.Floats(f, 2);
    }
    static void Read(DataView j, Vec2& out, LoadContext& ctx, std::string_view where) {
        float f[2];
        if (FloatsOf(j, 2, f)) out = {f[0], f[1]};
        else detail::WarnType(ctx, where, "[x, y]", j);
    }
};

template <>
struct FieldCodec<Vec3> {
    static void Write(Vec3 v, DataOut out) {
        const float f[3] = {v.x, v.y, v.z};
        out.Floats(f, 3);
    }
    static void Read(DataView j, Vec3& out, LoadContext& ctx, std::string_view where) {
        float f[3] = {0, 0, 0};
        if (FloatsOf(j, 3, f) || FloatsOf(j, 2, f)) out = {f[0], f[1], f[2]};
        else detail::WarnType(ctx, where, "[x, y, z]", j);
    }
};

template <>
struct FieldCodec<Color> {
    static void Write(Color c, DataOut out) {
        const float f[4] = {c.r, c.g, c.b, c.a};
        out.Floats(f, 4);
    }
    static void Read(DataView j, Color& out, LoadContext& ctx, std::string_view where);
};

template <>
struct FieldCodec<Quat> {
    static void Write(Quat q, DataOut out) { out.NumberOf(q.ZDegrees()); }
    static void Read(DataView j, Quat& out, LoadContext& ctx, std::string_view where) {
        float f[4];
        if (NumberAs(j, f[0])) out = Quat::AboutZ(f[0]);
        else if (FloatsOf(j, 4, f)) out = {f[0], f[1], f[2], f[3]};
        else detail::WarnType(ctx, where, "degrees or [x, y, z, w]", j);
    }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
    static void Write(const std::vector<T>& v, DataOut out) {
        out.List();
        for (const auto& e : v) FieldCodec<T>::Write(e, out.Append());
    }
    static void Read(DataView j, std::vector<T>& out, LoadContext& ctx, std::string_view where) {
        if (!j.IsList()) return detail::WarnType(ctx, where, "an array", j);
        out.assign(j.Size(), T{});
        for (std::size_t i = 0; i < out.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx, where);
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Write(const std::array<T, N>& v, DataOut out) {
        out.List();
        for (const auto& e : v) FieldCodec<T>::Write(e, out.Append());
    }
    static void Read(DataView j, std::array<T, N>& out, LoadContext& ctx, std::string_view where) {
        if (!j.IsList() || j.Size() != N) return detail::WarnType(ctx, where, "an array of fixed length", j);
        for (std::size_t i = 0; i < N; ++i) FieldCodec<T>::Read(j[i], out[i], ctx, where);
    }
};

template <>
struct FieldCodec<InlineData> {
    static void Write(const InlineData& v, DataOut out) { out.Copy(v.view()); }
    static void Read(DataView j, InlineData& out, LoadContext&, std::string_view) { out.Set(j); }
};

// References: written as paths, resolved after the whole file is built.
template <>
struct FieldCodec<Handle<GameObject>> {
    static void Write(const Handle<GameObject>& h, DataOut out);
    static void Read(DataView j, Handle<GameObject>& out, LoadContext& ctx, std::string_view where);
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static void Write(const Handle<T>& h, DataOut out) {
        if (const T* c = h.Get()) out.String(detail::PathOfComponent(c));
        else out.Null();
    }
    static void Read(DataView j, Handle<T>& out, LoadContext& ctx, std::string_view where) {
        if (j.IsNull()) { out = {}; return; }
        if (!j.IsString()) return detail::WarnType(ctx, where, "an object path", j);
        std::string path = j.String();
        std::string field(where);
        Handle<T>* target = &out;
        detail::DeferFixup(ctx, [target, path, field, &ctx]() {
            GameObject* obj = detail::ResolvePath(ctx, path);
            Component* c = obj ? detail::FindComponentOf(obj, T::StaticType()) : nullptr;
            if (!c) {
                detail::Warn(ctx, field, "no " + T::StaticType().name + " at \"" + path + "\"");
                *target = {};
                return;
            }
            *target = Handle<T>(static_cast<T*>(c));
        });
    }
};

}  // namespace tidy
