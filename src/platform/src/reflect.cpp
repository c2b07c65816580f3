#include "tidy/reflect.h"

#include <sstream>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/object.h"

namespace tidy {

std::string Describe(const Value& v) {
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            std::ostringstream s;
            s << f;
            return s.str();
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vec3 p) const {
            std::ostringstream s;
            s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
            return s.str();
        }
    };
    return std::visit(V{}, v);
}

template <class List, class Member>
static auto FindIn(const TypeInfo* t, std::string_view n, List TypeInfo::*list) -> const typename List::value_type* {
    for (; t; t = t->base)
        for (const auto& e : t->*list)
            if (e.name == n) return &e;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    return FindIn<std::vector<FieldInfo>, FieldInfo>(this, n, &TypeInfo::fields);
}
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    return FindIn<std::vector<OpInfo>, OpInfo>(this, n, &TypeInfo::ops);
}
const SeqInfo* TypeInfo::FindSeq(std::string_view n) const {
    return FindIn<std::vector<SeqInfo>, SeqInfo>(this, n, &TypeInfo::seqs);
}

void LoadContext::Warn(std::string_view where, std::string_view what) const {
    LogWarning(file + ": " + std::string(where) + ": " + std::string(what));
}

GameObject* LoadContext::Resolve(std::string_view path) const {
    if (path.empty()) return nullptr;
    for (GameObject* r : roots) {
        if (r->name() == path) return r;
        std::string prefix = r->name() + "/";
        if (path.substr(0, prefix.size()) == prefix)
            if (GameObject* o = r->Find(path.substr(prefix.size()))) return o;
    }
    for (GameObject* r : roots)
        if (GameObject* o = r->Find(path)) return o;
    return engine ? engine->Find(path) : nullptr;
}

namespace detail {

void LogBadArgument(const Component& c, std::string_view op, const Value& arg) {
    LogError("Operation \"" + std::string(op) + "\" of " + c.Type().name + " on \"" + c.gameObject().Path() +
             "\" cannot take the argument " + Describe(arg));
}

void WarnType(const LoadContext& ctx, std::string_view where, const char* expected, const nlohmann::json& got) {
    ctx.Warn(where, std::string("expected ") + expected + ", found " + got.dump() + "; default kept");
}

GameObject* ResolvePath(const LoadContext& ctx, std::string_view path) { return ctx.Resolve(path); }

Component* FindComponentOf(GameObject* obj, const TypeInfo& type) { return obj->GetComponent(type); }

std::string PathOf(const GameObject* obj) { return obj ? obj->Path() : std::string(); }

std::string PathOfComponent(const Component* c) { return c->gameObject().Path(); }

void DeferFixup(LoadContext& ctx, std::function<void()> fn) { ctx.fixups.push_back(std::move(fn)); }

}  // namespace detail

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, LoadContext& ctx, std::string_view where) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& e : j)
            if (!e.is_number()) return detail::WarnType(ctx, where, "[r, g, b, a]", j);
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    } else if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            auto hex = [&](int i) { return std::stoi(s.substr(static_cast<std::size_t>(i), 2), nullptr, 16) / 255.0f; };
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {
            }
        }
        detail::WarnType(ctx, where, "a colour", j);
    } else {
        detail::WarnType(ctx, where, "[r, g, b, a]", j);
    }
}

nlohmann::json FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& h) {
    const GameObject* o = h.Get();
    if (!o) return nullptr;
    return o->Path();
}

void FieldCodec<Handle<GameObject>>::Read(const nlohmann::json& j, Handle<GameObject>& out, LoadContext& ctx,
                                          std::string_view where) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) return detail::WarnType(ctx, where, "an object path", j);
    std::string path = j.get<std::string>();
    std::string field(where);
    Handle<GameObject>* target = &out;
    ctx.fixups.push_back([target, path, field, &ctx]() {
        GameObject* o = ctx.Resolve(path);
        if (!o) ctx.Warn(field, "no object at \"" + path + "\"");
        *target = Handle<GameObject>(o);
    });
}

}  // namespace tidy
