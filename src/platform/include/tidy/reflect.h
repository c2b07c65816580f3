#pragma once
// One table per component class: its fields, named operations, named timed
// sequences and the run-wide values the dump shows under the class's name
// (read from a service the program gave the engine, see services.h). The scene loader fills
// fields from it, the dump writes them, messages and buttons call operations
// through it, and sequences are started by name through it.
//
//   class Door : public Behaviour<Door> {
//   public:
//       static TypeInfo Table();
//       ...
//   };
//
//   TypeInfo Door::Table() {
//       return MakeType<Door>("Door",
//           Field("bOpen", &Door::bOpen),
//           Op("Toggle", &Door::Toggle),
//           Seq("Swing", &Door::Swing),
//           Static("bAnyMoving", &RunState::doors, &DoorsRun::moving));
//   }
//
// Every entry is checked when it compiles: a field of a type without a
// FieldCodec, an operation with more than one parameter or of another class
// does not build.

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "tidy/data.h"
#include "tidy/handle.h"
#include "tidy/services.h"
#include "tidy/math.h"
#include "tidy/task.h"
#include "tidy/value.h"

namespace tidy {

class Component;
class Engine;
class GameObject;

// Where a scene or template is being read (the loader's own): codecs pass
// it on to the warnings and reference fix-ups of codecs.h.
struct LoadContext;

// Converts a field type to and from its data form (data.h): Write(value,
// out) and Read(view, value, ctx, where). Specialise for new field types.
// The primary template is left undefined so an unsupported field type is a
// compile error in its class table.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Codable = requires(const T& v, T& out, DataOut sink, DataView j, LoadContext& ctx, std::string_view where) {
    FieldCodec<T>::Write(v, sink);
    FieldCodec<T>::Read(j, out, ctx, where);
};

// What a field holds, for code that animates or edits fields by name
// without going through their data form (animators).
enum class FieldKind { other, boolean, integer, floating, color, vec2, vec3 };

template <class T>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::boolean;
    else if constexpr (std::is_same_v<T, int>) return FieldKind::integer;
    else if constexpr (std::is_same_v<T, float>) return FieldKind::floating;
    else if constexpr (std::is_same_v<T, Color>) return FieldKind::color;
    else if constexpr (std::is_same_v<T, Vec2>) return FieldKind::vec2;
    else if constexpr (std::is_same_v<T, Vec3>) return FieldKind::vec3;
    else return FieldKind::other;
}

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::other;
    // Address of the field in a component of this type (cast by kind).
    std::function<void*(Component&)> address;
    std::function<void(const Component&, DataOut)> write;
    std::function<void(Component&, DataView, LoadContext&)> read;
};

struct OpInfo {
    std::string name;
    bool takesArg = false;
    std::function<void(Component&, const Value&)> invoke;  // logs on a wrong argument
};

struct SeqInfo {
    std::string name;
    bool takesArg = false;
    std::function<Task(Component&, const Value&, bool& ok)> make;
};

struct StaticInfo {
    std::string name;
    std::function<void(const Services&, DataOut)> write;  // null when the service is missing
};

struct TypeInfo {
    std::string name;
    const void* builtFor = nullptr;  // the class MakeType built it for (detail::ClassKey)
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<SeqInfo> seqs;
    std::vector<StaticInfo> statics;
    // Whether the class (or a base between it and Component) has its own
    // Update / LateUpdate: the frame loop calls only those that do.
    bool updates = true;
    bool lateUpdates = true;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // Lookups walk the base classes too.
    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    const SeqInfo* FindSeq(std::string_view n) const;
};

namespace detail {
// One address per class, telling tables apart without RTTI.
template <class C>
const void* ClassKey() {
    static const char key = 0;
    return &key;
}
}  // namespace detail

// ---- table entries

template <class C, class T>
struct FieldEntry {
    std::string_view name;
    T C::*member;
};
template <class C, class T>
    requires Codable<T>
constexpr FieldEntry<C, T> Field(std::string_view name, T C::*member) {
    return {name, member};
}

// A named member function of C: an operation (returning nothing) or a timed
// sequence (returning its Task), taking nothing or one argument of the
// kinds a Value carries.
template <class C, class Fn>
struct MethodEntry {
    std::string_view name;
    Fn fn;
};
namespace detail {
template <class... A>
constexpr bool kValueArguments =
    sizeof...(A) == 0 ||
    (sizeof...(A) == 1 && (... && (std::is_same_v<std::remove_cvref_t<A>, bool> || std::is_same_v<std::remove_cvref_t<A>, int> ||
                                   std::is_same_v<std::remove_cvref_t<A>, float> ||
                                   std::is_same_v<std::remove_cvref_t<A>, std::string> ||
                                   std::is_same_v<std::remove_cvref_t<A>, Vec3>)));
}  // namespace detail
template <class C, class... A>
constexpr MethodEntry<C, void (C::*)(A...)> Op(std::string_view name, void (C::*fn)(A...)) {
    static_assert(detail::kValueArguments<A...>, "an operation takes at most one bool, int, float, string or Vec3");
    return {name, fn};
}
template <class C, class... A>
constexpr MethodEntry<C, Task (C::*)(A...)> Seq(std::string_view name, Task (C::*fn)(A...)) {
    static_assert(detail::kValueArguments<A...>, "a sequence takes at most one bool, int, float, string or Vec3");
    return {name, fn};
}

// A run-wide value the dump shows with the class: a field of the service S,
// reached through a path of members (&S::group, &Group::field), the last of
// which may be a const getter (&Group::value).
template <class S, class... Members>
struct StaticEntry {
    std::string_view name;
    std::tuple<Members...> path;
};
namespace detail {
template <class Obj>
const Obj& FollowMembers(const Obj& obj) {
    return obj;
}
// A path's last step may be a const getter (for owners that keep their
// state private); its value is then returned by value.
template <class Obj, class M, class... Rest>
decltype(auto) FollowMembers(const Obj& obj, M member, Rest... rest) {
    if constexpr (std::is_member_function_pointer_v<M>) {
        static_assert(sizeof...(Rest) == 0, "a getter ends the path");
        return (obj.*member)();
    } else {
        return FollowMembers(obj.*member, rest...);
    }
}
template <class Obj, class... Ms>
using MemberPathResult = std::remove_cvref_t<decltype(FollowMembers(std::declval<const Obj&>(), std::declval<Ms>()...))>;
}  // namespace detail
template <class S, class First, class... Rest>
    requires Codable<detail::MemberPathResult<S, First S::*, Rest...>>
constexpr StaticEntry<S, First S::*, Rest...> Static(std::string_view name, First S::* first, Rest... rest) {
    return {name, {first, rest...}};
}

// Names the base class whose table this one extends.
struct BaseEntry {
    const TypeInfo* base;
};
inline BaseEntry Base(const TypeInfo& base) { return {&base}; }

namespace detail {
void LogBadArgument(const Component& c, std::string_view op, const Value& arg);

template <class C>
struct TypeBuilder {
    TypeInfo& info;

    void Add(const BaseEntry& e) { info.base = e.base; }

    template <class M, class T>
    void Add(const FieldEntry<M, T>& e) {
        static_assert(std::is_base_of_v<M, C>, "field of another class");
        T M::*member = e.member;
        std::string name(e.name);
        info.fields.push_back(
            {name, KindOf<T>(), [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); },
             [member](const Component& c, DataOut out) { FieldCodec<T>::Write(static_cast<const C&>(c).*member, out); },
             [member, name](Component& c, DataView j, LoadContext& ctx) {
                 FieldCodec<T>::Read(j, static_cast<C&>(c).*member, ctx, name);
             }});
    }

    template <class M>
    void Add(const MethodEntry<M, void (M::*)()>& e) {
        static_assert(std::is_base_of_v<M, C>, "operation of another class");
        auto fn = e.fn;
        info.ops.push_back({std::string(e.name), false, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }});
    }
    template <class M, class A>
    void Add(const MethodEntry<M, void (M::*)(A)>& e) {
        static_assert(std::is_base_of_v<M, C>, "operation of another class");
        auto fn = e.fn;
        std::string name(e.name);
        info.ops.push_back({name, true, [fn, name](Component& c, const Value& v) {
                                std::remove_cvref_t<A> arg{};
                                if (!ValueAs(v, arg)) {
                                    LogBadArgument(c, name, v);
                                    return;
                                }
                                (static_cast<C&>(c).*fn)(arg);
                            }});
    }

    template <class M>
    void Add(const MethodEntry<M, Task (M::*)()>& e) {
        static_assert(std::is_base_of_v<M, C>, "sequence of another class");
        auto fn = e.fn;
        info.seqs.push_back({std::string(e.name), false, [fn](Component& c, const Value&, bool& ok) {
                                 ok = true;
                                 return (static_cast<C&>(c).*fn)();
                             }});
    }
    template <class M, class A>
    void Add(const MethodEntry<M, Task (M::*)(A)>& e) {
        static_assert(std::is_base_of_v<M, C>, "sequence of another class");
        auto fn = e.fn;
        info.seqs.push_back({std::string(e.name), true, [fn](Component& c, const Value& v, bool& ok) {
                                 std::remove_cvref_t<A> arg{};
                                 ok = ValueAs(v, arg);
                                 if (!ok) return Task{};
                                 return (static_cast<C&>(c).*fn)(arg);
                             }});
    }

    template <class S, class... Ms>
    void Add(const StaticEntry<S, Ms...>& e) {
        auto path = e.path;
        info.statics.push_back({std::string(e.name), [path](const Services& services, DataOut out) {
                                    const S* s = services.Find<S>();
                                    if (!s) return out.Null();  // the program gave no such service
                                    auto&& value = std::apply(
                                        [s](auto... ms) -> decltype(auto) { return FollowMembers(*s, ms...); }, path);
                                    FieldCodec<std::remove_cvref_t<decltype(value)>>::Write(value, out);
                                }});
    }
};
}  // namespace detail

// Builds the table of class C. Call once, into a function-local static.
template <class C, class... Entries>
TypeInfo MakeType(std::string_view name, const Entries&... entries) {
    TypeInfo info;
    info.name = std::string(name);
    info.builtFor = detail::ClassKey<C>();
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        info.create = [] { return std::unique_ptr<Component>(new C()); };
    }
    // &C::Update names Component's own when no class on the way overrides it.
    info.updates = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
    info.lateUpdates = !std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>;
    [[maybe_unused]] detail::TypeBuilder<C> b{info};
    (b.Add(entries), ...);
    return info;
}

// The base of a component class Self whose parent class is Parent (a
// Component, or a class derived from one): Self declares its table as
// `static TypeInfo Table();`, and gets from here the table built once,
// on first use (StaticType), and the engine's view of it as Self (Type).
template <class Self, class Parent = Component>
class Behaviour : public Parent {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = Self::Table();
        // A class that forgot its own Table() would pass off its parent's.
        assert(info.builtFor == detail::ClassKey<Self>() && "a Behaviour class declares its own Table()");
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
};

}  // namespace tidy

#include "tidy/codecs.h"
