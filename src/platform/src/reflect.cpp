#include "tidy/reflect.h"

#include <sstream>

#include "internal/json.h"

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

std::string ShortJson(const nlohmann::json& j) {
    constexpr std::size_t kMaxChars = 80;
    using json = nlohmann::json;
    std::string s;
    auto text = [&s](const json& scalar) {
        // A long string is cut before it is written out; its text is
        // escaped as the library writes it (bad UTF-8 as U+FFFD).
        if (scalar.is_string() && scalar.get_ref<const std::string&>().size() > kMaxChars)
            s += json(scalar.get_ref<const std::string&>().substr(0, kMaxChars + 1)).dump(-1, ' ', false, json::error_handler_t::replace);
        else
            s += scalar.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    // An explicit stack of the arrays and objects being written: the
    // compact form the library writes, as far as the first characters go.
    struct Open {
        const json* node;
        json::const_iterator next;
        bool first;
    };
    std::vector<Open> open;
    auto enter = [&](const json& v) {
        if (!v.is_structured()) return text(v);
        s += v.is_object() ? '{' : '[';
        open.push_back({&v, v.cbegin(), true});
    };
    enter(j);
    while (!open.empty() && s.size() <= kMaxChars) {
        Open& top = open.back();
        if (top.next == top.node->cend()) {
            s += top.node->is_object() ? '}' : ']';
            open.pop_back();
            continue;
        }
        if (!top.first) s += ',';
        top.first = false;
        const json& v = *top.next;
        if (top.node->is_object()) {
            text(json(top.next.key()));
            s += ':';
        }
        ++top.next;
        enter(v);  // may grow the stack: `top` is not used after this
    }
    if (s.size() > kMaxChars) s = s.substr(0, kMaxChars) + "...";
    return s;
}

bool NestedDeeperThan(const nlohmann::json& j, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&j, 1}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limit) return true;
        for (const nlohmann::json& child : *v) todo.emplace_back(&child, depth + 1);
    }
    return false;
}

void Warn(const LoadContext& ctx, std::string_view where, std::string_view what) { ctx.Warn(where, what); }

void WarnType(const LoadContext& ctx, std::string_view where, const char* expected, DataView got) {
    ctx.Warn(where, std::string("expected ") + expected + ", found " + got.Short() + "; default kept");
}

GameObject* ResolvePath(const LoadContext& ctx, std::string_view path) { return ctx.Resolve(path); }

Component* FindComponentOf(GameObject* obj, const TypeInfo& type) { return obj->GetComponent(type); }

std::string PathOfComponent(const Component* c) { return c->gameObject().Path(); }

void DeferFixup(LoadContext& ctx, std::function<void()> fn) { ctx.fixups.push_back(std::move(fn)); }

}  // namespace detail

void FieldCodec<Color>::Read(DataView j, Color& out, LoadContext& ctx, std::string_view where) {
    float f[4] = {0, 0, 0, 1};
    if (FloatsOf(j, 4, f) || FloatsOf(j, 3, f)) {
        out = {f[0], f[1], f[2], f[3]};
        return;
    }
    if (j.IsString()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string& s = j.String();
        auto hexDigit = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (std::size_t i = 1; ok && i < s.size(); ++i) ok = hexDigit(s[i]) >= 0;
        if (ok) {
            auto channel = [&](std::size_t i) { return static_cast<float>(hexDigit(s[i]) * 16 + hexDigit(s[i + 1])) / 255.0f; };
            out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
            return;
        }
        return detail::WarnType(ctx, where, "a colour", j);
    }
    detail::WarnType(ctx, where, "[r, g, b, a]", j);
}

void FieldCodec<Handle<GameObject>>::Write(const Handle<GameObject>& h, DataOut out) {
    if (const GameObject* o = h.Get()) out.String(o->Path());
    else out.Null();
}

void FieldCodec<Handle<GameObject>>::Read(DataView j, Handle<GameObject>& out, LoadContext& ctx, std::string_view where) {
    if (j.IsNull()) {
        out = {};
        return;
    }
    if (!j.IsString()) return detail::WarnType(ctx, where, "an object path", j);
    std::string path = j.String();
    std::string field(where);
    Handle<GameObject>* target = &out;
    ctx.fixups.push_back([target, path, field, &ctx]() {
        GameObject* o = ctx.Resolve(path);
        if (!o) ctx.Warn(field, "no object at \"" + path + "\"");
        *target = Handle<GameObject>(o);
    });
}

}  // namespace tidy
