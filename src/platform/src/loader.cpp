// Building objects from the scene format (scenes and templates) and writing
// them back. The format is described in docs/automation.md.

#include <algorithm>
#include <cmath>

#include "internal/json.h"
#include "engine_state.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {

namespace {
Vec3 ReadVec3(const nlohmann::json& j, Vec3 def, LoadContext& ctx, const std::string& where) {
    Vec3 v = def;
    FieldCodec<Vec3>::Read(DataAccess::View(j), v, ctx, where);
    return v;
}
}  // namespace

// The loader's access to what the engine, its objects and components keep
// to themselves while a file is built.
struct SceneLoader {
    static void ApplyComponents(Engine& engine, GameObject& obj, const nlohmann::json& list, LoadContext& ctx,
                                const std::string& where);
    static GameObject* BuildObject(Engine& engine, const nlohmann::json& desc, GameObject* parent, LoadContext& ctx,
                                   int depth);
    static std::vector<GameObject*> BuildObjects(Engine& engine, const nlohmann::json& doc, std::string_view file,
                                                 GameObject* parent);
};

void SceneLoader::ApplyComponents(Engine& engine, GameObject& obj, const nlohmann::json& list, LoadContext& ctx,
                                  const std::string& where) {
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
        const TypeInfo* type = engine.FindType(typeName);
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
            // A value is read (and copied, and written by the dump) by
            // recursion: one nested past any field's need is refused here.
            if (detail::NestedDeeperThan(it.value(), kMaxValueDepth)) {
                ctx.Warn(cwhere + "." + it.key(), "value nested more than " + std::to_string(kMaxValueDepth) + " deep; default kept");
                continue;
            }
            f->read(*c, DataAccess::View(it.value()), ctx);
        }
    }
}

GameObject* SceneLoader::BuildObject(Engine& engine, const nlohmann::json& desc, GameObject* parent, LoadContext& ctx,
                                     int depth) {
    if (!desc.is_object()) {
        ctx.Warn("objects", "an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    std::string where = parent ? parent->Path() + "/" : std::string();
    if (auto it = desc.find("name"); it != desc.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else ctx.Warn(where + name, "\"name\" must be a string, found " + detail::ShortJson(*it) + "; GameObject used");
    }
    where += name;
    BuildBudget& budget = *ctx.budget;
    if (budget.objects >= kMaxObjectsPerBuild) {
        if (!budget.objectLimitLogged)
            ctx.Warn(where, "more than " + std::to_string(kMaxObjectsPerBuild) + " objects in one build; the rest is left out");
        budget.objectLimitLogged = true;
        return nullptr;
    }
    if (budget.nesting >= kMaxNestingDepth) {
        ctx.Warn(where, "objects nested more than " + std::to_string(kMaxNestingDepth) + " deep; left out with its children");
        return nullptr;
    }
    GameObject* obj = nullptr;

    if (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            ctx.Warn(where, "\"template\" must be a resource path");
            return nullptr;
        }
        std::string path = desc["template"].get<std::string>();
        if (std::find(budget.templates.begin(), budget.templates.end(), path) != budget.templates.end()) {
            ctx.Warn(where, "template \"" + path + "\" contains itself; left out");
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            ctx.Warn(where, "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep; left out");
            return nullptr;
        }
        const nlohmann::json* doc = LoadTemplate(engine.resources(), path);
        if (!doc) return nullptr;  // already logged with the file and the reason
        // References inside a template resolve within the template itself.
        LoadContext inner;
        inner.engine = &engine;
        inner.budget = &budget;
        inner.file = engine.resources().FilePath(path + ".json");
        budget.templates.push_back(path);
        obj = BuildObject(engine, *doc, parent, inner, depth + 1);
        budget.templates.pop_back();
        if (!obj) return nullptr;
        inner.root = obj;
        inner.roots = {obj};
        for (auto& fix : inner.fixups) fix();
        if (desc.contains("name")) obj->SetName(name);
    } else {
        ++budget.objects;
        obj = engine.CreateObject(name);
        if (parent) {
            EngineState::Of(engine).Reparent(*obj, parent);
        }
    }

    if (desc.contains("tag")) {
        if (desc["tag"].is_string()) obj->SetTag(desc["tag"].get<std::string>());
        else ctx.Warn(where, "\"tag\" must be a string");
    }
    if (desc.contains("layer")) {
        const auto& l = desc["layer"];
        int idx = l.is_string() ? engine.LayerIndex(l.get<std::string>()) : -1;
        if (idx < 0) ctx.Warn(where, "unknown physics layer " + detail::ShortJson(l) + "; Default used");
        obj->SetLayer(idx < 0 ? 0 : idx);
    }
    if (desc.contains("position")) obj->SetLocalPosition(ReadVec3(desc["position"], obj->localPosition(), ctx, where + ".position"));
    if (desc.contains("rotation")) {
        Quat q = obj->localRotation();
        FieldCodec<Quat>::Read(DataAccess::View(desc["rotation"]), q, ctx, where + ".rotation");
        obj->SetLocalRotation(q);
    }
    if (desc.contains("scale")) {
        const auto& s = desc["scale"];
        if (float k = 1; s.is_number()) {
            if (NumberAs(DataAccess::View(s), k)) obj->SetLocalScale({k, k, k});
            else detail::WarnType(ctx, where + ".scale", "a number in range", DataAccess::View(s));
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
    if (desc.contains("components")) ApplyComponents(engine, *obj, desc["components"], ctx, where);
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) {
            ctx.Warn(where, "\"children\" must be an array");
        } else {
            ++budget.nesting;
            for (const auto& ch : desc["children"]) BuildObject(engine, ch, obj, ctx, depth);
            --budget.nesting;
        }
    }
    return obj;
}

std::vector<GameObject*> SceneLoader::BuildObjects(Engine& engine, const nlohmann::json& doc, std::string_view file,
                                                   GameObject* parent) {
    BuildBudget budget;
    LoadContext ctx;
    ctx.engine = &engine;
    ctx.budget = &budget;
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
    EngineState& state = EngineState::Of(engine);
    state.SuspendAwake();
    for (const auto& desc : *list) {
        if (GameObject* o = BuildObject(engine, desc, parent, ctx, 0)) {
            built.push_back(o);
            ctx.roots.push_back(o);
        }
    }
    ctx.root = built.empty() ? nullptr : built.front();
    for (auto& fix : ctx.fixups) fix();
    state.ResumeAwake();
    return built;
}

void EngineState::ResumeAwake() {
    if (--suspendAwake > 0) return;
    auto wake = std::move(suspendedAwake);
    suspendedAwake.clear();
    for (auto& h : wake)
        if (Component* c = h.Get()) ComponentAdded(*c);
}

std::vector<GameObject*> BuildObjects(Engine& engine, const nlohmann::json& doc, std::string_view file, GameObject* parent) {
    return SceneLoader::BuildObjects(engine, doc, file, parent);
}

GameObject* Engine::Instantiate(std::string_view templatePath, GameObject* parent) {
    const nlohmann::json* doc = LoadTemplate(resources(), templatePath);
    if (!doc) return nullptr;
    auto built = BuildObjects(*this, *doc, resources().FilePath(std::string(templatePath) + ".json"), parent);
    return built.empty() ? nullptr : built.front();
}

nlohmann::json Serialize(const Engine& engine, const GameObject& obj) {
    nlohmann::json j;
    j["name"] = obj.name();
    if (!obj.tag().empty()) j["tag"] = obj.tag();
    if (obj.layer() != 0) j["layer"] = engine.LayerName(obj.layer());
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
            for (const auto& f : t->fields) f.write(*c, DataAccess::Out(cj[f.name]));
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (const GameObject* ch : obj.children())
        if (!ch->destroyed()) kids.push_back(Serialize(engine, *ch));
    j["children"] = std::move(kids);
    return j;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    nlohmann::json desc = Serialize(*this, original);
    auto built = BuildObjects(*this, desc, "copy of " + original.Path(), parent);
    return built.empty() ? nullptr : built.front();
}

}  // namespace tidy
