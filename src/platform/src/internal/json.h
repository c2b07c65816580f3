#pragma once
// The engine's JSON side, kept out of its public headers: the documents
// behind the data views codecs see, the scene loader's context, and the
// readers and writers of scene files, templates, controllers and the dump.
// The engine's own sources, its tests, benches and fuzzers include this;
// a program using the engine never needs to.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tidy/animator.h"
#include "tidy/data.h"
#include "tidy/reflect.h"
#include "tidy/resources.h"

namespace tidy {

class Engine;
class GameObject;
class Resources;

// Views and places over the engine's JSON values.
struct DataAccess {
    static DataView View(const nlohmann::json& j) { return DataView(&j); }
    static DataOut Out(nlohmann::json& j) { return DataOut(&j); }
    // The value a view shows; a null value for a missing view.
    static const nlohmann::json& Json(DataView v);

    // A member iterator's position in its record, and back.
    using MemberPosition = nlohmann::json::object_t::const_iterator;
    static MemberPosition Position(const DataMembers::iterator& it);
    static DataMembers::iterator Iterator(MemberPosition at);
    static DataMembers Members(MemberPosition begin, MemberPosition end);

    // A document owning value.
    static DataDocument Document(nlohmann::json value);
};

// The number and list readers of data.h, for JSON values the engine's own
// readers hold.
template <class T>
bool NumberAs(const nlohmann::json& j, T& out) {
    return NumberAs(DataAccess::View(j), out);
}
inline bool FloatsOf(const nlohmann::json& j, std::size_t n, float* out) { return FloatsOf(DataAccess::View(j), n, out); }

// What one build of a file (with the templates it names) has used so far,
// against the loader's limits (engine.h: kMaxObjectsPerBuild and friends).
struct BuildBudget {
    int objects = 0;
    int nesting = 0;                     // objects within objects, right now
    std::vector<std::string> templates;  // template paths being expanded, outermost first
    bool objectLimitLogged = false;
};

// While a scene or template is read: where, and the reference fix-ups that
// run once every object of the file exists.
struct LoadContext {
    Engine* engine = nullptr;
    BuildBudget* budget = nullptr;    // shared by a file and its templates
    std::string file;                 // for log lines
    GameObject* root = nullptr;       // first root of the file's objects
    std::vector<GameObject*> roots;   // all roots created from the file
    std::vector<std::function<void()>> fixups;
    // Logs one line "<file>: <where>: <what>".
    void Warn(std::string_view where, std::string_view what) const;
    // Resolves a reference path: relative to the file's roots first, then
    // through the whole loaded world. nullptr when nothing matches.
    GameObject* Resolve(std::string_view path) const;
};

namespace detail {
// The first 80 characters of a value's compact text, then "...", for log
// lines. Written without recursing and without writing the rest, so that
// neither a value nested a hundred thousand deep nor a megabyte of it costs
// more than its first characters.
std::string ShortJson(const nlohmann::json& j);
// True when arrays and objects nest more than `limit` levels in j ([1] is
// one level). Walks without recursing and stops at the first too deep.
bool NestedDeeperThan(const nlohmann::json& j, int limit);
}  // namespace detail

// Parses a JSON file, or says why not ("line 3, column 7: ...").
FileResult<nlohmann::json> ReadJsonFile(const std::string& path);

// The parsed template document, cached by the resources; nullptr after one
// log line when it is missing or malformed.
const nlohmann::json* LoadTemplate(Resources& resources, std::string_view path);

// Builds objects from a JSON document of the scene format under parent
// (null: roots of the current scene). file names it in log lines.
std::vector<GameObject*> BuildObjects(Engine& engine, const nlohmann::json& doc, std::string_view file,
                                      GameObject* parent = nullptr);
// Writes an object and its subtree in the scene format (through the class
// tables), so it can be built again.
nlohmann::json Serialize(const Engine& engine, const GameObject& obj);

// Writes the whole world as one JSON document: scene, time, statics, objects.
nlohmann::json DumpWorld(Engine& engine);
// The dump entry of one object (path, name, active, layer, world, screen,
// components with their fields).
nlohmann::json DumpObject(Engine& engine, const GameObject& obj);
// JSON text of any value, never throwing on strings that are not UTF-8.
std::string SafeDump(const nlohmann::json& j, int indent = -1);

// Parses a controller document. Null with error set ("states[1]: unknown
// clip \"Open\"") when it is malformed.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& doc, std::string& error);

}  // namespace tidy
