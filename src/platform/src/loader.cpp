// Building objects from the scene format (scenes and templates) and writing
// them back. The format is described in docs/automation.md.

#include <cmath>

#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {

namespace {
constexpr int kMaxTemplateDepth = 16;  // a template naming itself must not recurse forever

Vec3 ReadVec3(const nlohmann::json& j, Vec3 def, LoadContext& ctx, const std::string& where) {
    Vec3 v = def;
    FieldCodec<Vec3>::Read(j, v, ctx, where);
    return v;
}
}  // namespace

void Engine::ApplyComponents(GameObject& obj, const nlohmann::json& list, LoadContext& ctx, const std::string& where) {
    if (!list.is_array()) {
        ctx.Warn(where, "\"components\" must be an array");
        return;
    }
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.Warn(where, "a component without a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = FindType(typeName);
        if (!type) {
            ctx.Warn(where, "unknown component type \"" + typeName + "\"");
            continue;
        }
        // A template's component of the same type is overridden, not doubled.
        Component* c = obj.GetComponent(*type);
        if (!c || &c->Type() != type) c = obj.AddComponent(*type);
        if (!c) continue;
        std::string cwhere = where + "/" + typeName;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it.value().is_boolean()) c->enabled_ = it.value().get<bool>();
                else ctx.Warn(cwhere, "\"enabled\" must be a boolean");
                continue;
            }
            const FieldInfo* f = type->FindField(it.key());
            if (!f) {
                ctx.Warn(cwhere, "unknown field \"" + it.key() + "\"");
                continue;
            }
            f->read(*c, it.value(), ctx);
        }
    }
}

GameObject* Engine::BuildObject(const nlohmann::json& desc, GameObject* parent, LoadContext& ctx, int depth) {
    if (!desc.is_object()) {
        ctx.Warn("objects", "an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = desc.value("name", std::string("GameObject"));
    std::string where = parent ? parent->Path() + "/" + name : name;
    GameObject* obj = nullptr;

    if (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            ctx.Warn(where, "\"template\" must be a resource path");
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            ctx.Warn(where, "templates nested too deeply");
            return nullptr;
        }
        std::string path = desc["template"].get<std::string>();
        const nlohmann::json* doc = resources_->LoadTemplate(path);
        if (!doc) return nullptr;  // already logged with the file and the reason
        // References inside a template resolve within the template itself.
        LoadContext inner;
        inner.engine = this;
        inner.file = resources_->FilePath(path + ".json");
        obj = BuildObject(*doc, parent, inner, depth + 1);
        if (!obj) return nullptr;
        inner.root = obj;
        inner.roots = {obj};
        for (auto& fix : inner.fixups) fix();
        if (desc.contains("name")) obj->SetName(name);
    } else {
        obj = CreateObject(name);
        if (parent) {
            Reparent(*obj, parent);
        }
    }

    if (desc.contains("tag")) {
        if (desc["tag"].is_string()) obj->SetTag(desc["tag"].get<std::string>());
        else ctx.Warn(where, "\"tag\" must be a string");
    }
    if (desc.contains("layer")) {
        const auto& l = desc["layer"];
        int idx = l.is_string() ? LayerIndex(l.get<std::string>()) : -1;
        if (idx < 0) ctx.Warn(where, "unknown physics layer " + l.dump() + "; Default used");
        obj->SetLayer(idx < 0 ? 0 : idx);
    }
    if (desc.contains("position")) obj->SetLocalPosition(ReadVec3(desc["position"], obj->localPosition(), ctx, where + ".position"));
    if (desc.contains("rotation")) {
        Quat q = obj->localRotation();
        FieldCodec<Quat>::Read(desc["rotation"], q, ctx, where + ".rotation");
        obj->SetLocalRotation(q);
    }
    if (desc.contains("scale")) {
        const auto& s = desc["scale"];
        if (s.is_number()) {
            float k = s.get<float>();
            obj->SetLocalScale({k, k, k});
        } else {
            obj->SetLocalScale(ReadVec3(s, obj->localScale(), ctx, where + ".scale"));
        }
    }
    if (desc.contains("active")) {
        if (desc["active"].is_boolean()) obj->activeSelf_ = desc["active"].get<bool>();
        else ctx.Warn(where, "\"active\" must be a boolean");
    }
    if (desc.contains("dontDestroyOnLoad") && desc["dontDestroyOnLoad"].is_boolean() && desc["dontDestroyOnLoad"].get<bool>())
        obj->dontDestroy_ = true;
    if (desc.contains("components")) ApplyComponents(*obj, desc["components"], ctx, where);
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) {
            ctx.Warn(where, "\"children\" must be an array");
        } else {
            for (const auto& ch : desc["children"]) BuildObject(ch, obj, ctx, depth);
        }
    }
    return obj;
}

std::vector<GameObject*> Engine::BuildObjects(const nlohmann::json& doc, std::string_view file, GameObject* parent) {
    LoadContext ctx;
    ctx.engine = this;
    ctx.file = std::string(file);
    std::vector<GameObject*> built;
    const nlohmann::json* list = nullptr;
    nlohmann::json single;
    if (doc.is_object() && doc.contains("objects")) {
        list = &doc["objects"];
    } else if (doc.is_object()) {
        single = nlohmann::json::array({doc});
        list = &single;
    }
    if (!list || !list->is_array()) {
        LogError(ctx.file + ": expected an object or {\"objects\": [...]}");
        return built;
    }
    ++suspendAwake_;
    for (const auto& desc : *list) {
        if (GameObject* o = BuildObject(desc, parent, ctx, 0)) {
            built.push_back(o);
            ctx.roots.push_back(o);
        }
    }
    ctx.root = built.empty() ? nullptr : built.front();
    for (auto& fix : ctx.fixups) fix();
    --suspendAwake_;
    if (suspendAwake_ == 0) {
        auto wake = std::move(suspendedAwake_);
        suspendedAwake_.clear();
        for (auto& h : wake)
            if (Component* c = h.Get()) ComponentAdded(*c);
    }
    return built;
}

GameObject* Engine::Instantiate(std::string_view templatePath, GameObject* parent) {
    const nlohmann::json* doc = resources_->LoadTemplate(templatePath);
    if (!doc) return nullptr;
    auto built = BuildObjects(*doc, resources_->FilePath(std::string(templatePath) + ".json"), parent);
    return built.empty() ? nullptr : built.front();
}

nlohmann::json Engine::Serialize(const GameObject& obj) const {
    nlohmann::json j;
    j["name"] = obj.name();
    if (!obj.tag().empty()) j["tag"] = obj.tag();
    if (obj.layer() != 0) j["layer"] = LayerName(obj.layer());
    if (!obj.activeSelf()) j["active"] = false;
    Vec3 p = obj.localPosition(), s = obj.localScale();
    j["position"] = {p.x, p.y, p.z};
    Quat q = obj.localRotation();
    if (std::fabs(q.x) > 1e-6f || std::fabs(q.y) > 1e-6f) j["rotation"] = {q.x, q.y, q.z, q.w};
    else j["rotation"] = q.ZDegrees();
    j["scale"] = {s.x, s.y, s.z};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : obj.components()) {
        nlohmann::json cj;
        cj["type"] = c->Type().name;
        cj["enabled"] = c->enabled();
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            for (const auto& f : t->fields) cj[f.name] = f.write(*c);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (const GameObject* ch : obj.children())
        if (!ch->destroyed()) kids.push_back(Serialize(*ch));
    j["children"] = std::move(kids);
    return j;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    nlohmann::json desc = Serialize(original);
    auto built = BuildObjects(desc, "copy of " + original.Path(), parent);
    return built.empty() ? nullptr : built.front();
}

}  // namespace tidy
