#include "tidy/automation.h"

#include "internal/json.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "tidy/button.h"
#include "tidy/codecs.h"
#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "tidy/ui.h"

namespace tidy {

// ------------------------------------------------------------------- dump

Vec2 ScreenPositionOf(Engine& engine, const GameObject& obj) {
    Camera* cam = Camera::Main(engine);
    if (!cam) return {};
    Vec3 s = cam->WorldToScreenPoint(obj.position());
    return {s.x, s.y};
}

nlohmann::json DumpObject(Engine& engine, const GameObject& obj) {
    nlohmann::json j;
    j["path"] = obj.Path();
    j["name"] = obj.name();
    j["active"] = obj.activeInHierarchy();
    j["activeSelf"] = obj.activeSelf();
    j["tag"] = obj.tag();
    j["layer"] = engine.LayerName(obj.layer());
    Vec3 w = obj.position();
    j["world"] = {w.x, w.y, w.z};
    Vec2 s = ScreenPositionOf(engine, obj);
    j["screen"] = {s.x, s.y};
    RectTransform* rect = obj.GetComponent<RectTransform>();
    if (rect) {
        PixelRect r = rect->ScreenRect();
        j["screenRect"] = {r.x, r.y, r.w, r.h};
    }
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : obj.components()) {
        nlohmann::json cj;
        cj["type"] = c->Type().name;
        cj["enabled"] = c->enabled();
        std::vector<const TypeInfo*> chain;
        for (const TypeInfo* t = &c->Type(); t; t = t->base) chain.insert(chain.begin(), t);
        for (const TypeInfo* t : chain)
            for (const auto& f : t->fields) f.write(*c, DataAccess::Out(cj[f.name]));
        // What the player gets on this screen: the glyphs' pixel size and a
        // button's touch area (see TouchRectOf).
        if (const auto* text = dynamic_cast<const Text*>(c.get()))
            cj["rasterPx"] = text->RasterSizePx(engine.renderer().CurrentView());
        if (dynamic_cast<const Button*>(c.get()) && rect) {
            PixelRect touch = TouchRectOf(engine, *rect);
            cj["touchRect"] = {touch.x, touch.y, touch.w, touch.h};
        }
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

std::string SafeDump(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WriteDumpFile(Engine& engine, const std::string& path, std::string& error) {
    std::string text = SafeDump(DumpWorld(engine), 1) + "\n";
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

nlohmann::json DumpWorld(Engine& engine) {
    nlohmann::json j;
    j["scene"] = engine.sceneName();
    j["time"] = engine.time().time;
    j["frame"] = engine.time().frameCount;
    j["pixelsPerDp"] = engine.renderer().PixelsPerDp();
    nlohmann::json statics = nlohmann::json::object();
    for (const TypeInfo* t : engine.types()) {
        if (t->statics.empty()) continue;
        nlohmann::json& cls = statics[t->name];
        for (const auto& s : t->statics) s.write(engine.services(), DataAccess::Out(cls[s.name]));
    }
    j["statics"] = std::move(statics);
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* o : engine.AllObjects(true))
        if (!o->destroyed()) objects.push_back(DumpObject(engine, *o));
    j["objects"] = std::move(objects);
    return j;
}

// ----------------------------------------------------------------- parsing

namespace {
std::vector<std::string> SplitWords(const std::string& line) {
    // Words are separated by spaces; a word starting with " runs to the
    // closing " (JSON string rules), so expected texts may hold spaces.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::size_t start = i;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2u : 1u;
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
        words.push_back(line.substr(start, std::min(i, line.size()) - start));
    }
    return words;
}

// A finite decimal number; "inf", "nan" and hexadecimal forms are not.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A whole number of digits only, at most max.
bool ParseCount(const std::string& s, long long max, long long& out) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(s);
    return out <= max;
}

struct VerbShape {
    const char* verb;
    int minArgs, maxArgs;
};
constexpr VerbShape kVerbs[] = {{"wait", 1, 1},    {"frames", 1, 1},     {"tap", 1, 2},   {"press", 1, 2},
                                {"move", 1, 2},    {"release", 1, 2},    {"drag", 2, 5},  {"back", 0, 0},
                                {"screenshot", 1, 1}, {"dump", 1, 1},    {"expect", 3, 64}, {"expect-log", 1, 64}};
}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string_view file, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') > hash) line.erase(hash);
        auto words = SplitWords(line);
        if (words.empty()) continue;
        ScriptCommand c;
        c.verb = words[0];
        c.args.assign(words.begin() + 1, words.end());
        c.line = lineNo;
        const VerbShape* shape = nullptr;
        for (const auto& v : kVerbs)
            if (c.verb == v.verb) shape = &v;
        if (!shape) {
            error = std::string(file) + ":" + std::to_string(lineNo) + ": unknown command \"" + c.verb + "\"";
            return std::nullopt;
        }
        int n = static_cast<int>(c.args.size());
        if (n < shape->minArgs || n > shape->maxArgs) {
            error = std::string(file) + ":" + std::to_string(lineNo) + ": \"" + c.verb + "\" takes " +
                    std::to_string(shape->minArgs) + (shape->maxArgs != shape->minArgs ? " or more" : "") + " arguments";
            return std::nullopt;
        }
        double d;
        long long n64;
        if (c.verb == "wait" && (!ParseNumber(c.args[0], d) || d < 0 || d > kMaxScriptWaitSec)) {
            error = std::string(file) + ":" + std::to_string(lineNo) + ": \"wait\" needs seconds from 0 to " +
                    std::to_string(static_cast<int>(kMaxScriptWaitSec)) + ", not \"" + c.args[0] + "\"";
            return std::nullopt;
        }
        if (c.verb == "frames" && !ParseCount(c.args[0], kMaxScriptFrames, n64)) {
            error = std::string(file) + ":" + std::to_string(lineNo) + ": \"frames\" needs a whole number from 0 to " +
                    std::to_string(kMaxScriptFrames) + ", not \"" + c.args[0] + "\"";
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// ------------------------------------------------------------------ running

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptCommand> commands, std::string file)
    : engine_(engine), commands_(std::move(commands)), file_(std::move(file)) {}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    std::string line = file_ + ":" + std::to_string(c.line) + ": " + c.verb;
    for (const auto& a : c.args) line += " " + a;
    line += ": " + what;
    failures_.push_back(line);
    LogError(line);
    return false;
}

std::string ScriptRunner::OutPath(const std::string& p) const {
    if (outputDir_.empty() || (!p.empty() && p[0] == '/')) return p;
    return outputDir_ + "/" + p;
}

void ScriptRunner::Frames(long long n) {
    for (long long i = 0; i < n && !engine_.quitRequested(); ++i) engine_.StepFixed();
}

namespace {
// Any object, active or not, by full path or, failing that, by name.
GameObject* FindAny(Engine& engine, std::string_view path) {
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    GameObject* byName = nullptr;
    for (GameObject* o : engine.AllObjects(true)) {
        if (o->destroyed()) continue;
        if (o->Path() == path) return o;
        if (!byName && o->name() == path) byName = o;
    }
    return byName;
}
}  // namespace

bool ScriptRunner::ResolvePoint(const std::vector<std::string>& args, std::size_t& i, Vec2& out, const ScriptCommand& c) {
    if (i >= args.size()) return Fail(c, "a point is missing");
    if (args[i][0] == '@') {
        GameObject* o = FindAny(engine_, args[i].substr(1));
        if (!o) return Fail(c, "no object \"" + args[i].substr(1) + "\"");
        out = ScreenPositionOf(engine_, *o);
        ++i;
        return true;
    }
    double x, y;
    if (i + 1 >= args.size() || !ParseNumber(args[i], x) || !ParseNumber(args[i + 1], y))
        return Fail(c, "expected X Y or @Path");
    out = {static_cast<float>(x), static_cast<float>(y)};
    i += 2;
    return true;
}

namespace {
// Reads FIELD of obj as JSON: active, activeSelf, exists, name, tag, layer,
// world.x, screen.y, childCount, Type.field[.part]
std::optional<nlohmann::json> ReadField(Engine& engine, GameObject* obj, const std::string& field) {
    if (field == "exists") return nlohmann::json(obj != nullptr);
    if (!obj) return std::nullopt;
    nlohmann::json d = DumpObject(engine, *obj);
    if (field == "childCount") return nlohmann::json(obj->childCount());
    std::vector<std::string> parts;
    std::stringstream ss(field);
    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
    if (parts.empty()) return std::nullopt;
    nlohmann::json cur;
    std::size_t k = 1;
    if (d.contains(parts[0]) && parts[0] != "components") {
        cur = d[parts[0]];
    } else {
        bool found = false;
        for (const auto& c : d["components"])
            if (c["type"] == parts[0]) {
                cur = c;
                found = true;
                break;
            }
        if (!found) return std::nullopt;
    }
    for (; k < parts.size(); ++k) {
        const std::string& p = parts[k];
        if (cur.is_object() && cur.contains(p)) {
            cur = cur[p];
        } else if (cur.is_array()) {
            static const std::string axes = "xyzw", rgba = "rgba";
            std::size_t idx = std::string::npos;
            if (p.size() == 1 && axes.find(p[0]) != std::string::npos) idx = axes.find(p[0]);
            if (p.size() == 1 && rgba.find(p[0]) != std::string::npos) idx = rgba.find(p[0]);
            // An index is digits only: "-1", "0.5" or "1e30" name no element.
            if (long long n = 0; idx == std::string::npos) {
                if (!ParseCount(p, static_cast<long long>(cur.size()), n)) return std::nullopt;
                idx = static_cast<std::size_t>(n);
            }
            if (idx >= cur.size()) return std::nullopt;
            cur = nlohmann::json(cur[idx]);
        } else {
            return std::nullopt;
        }
    }
    return cur;
}

bool Compare(const nlohmann::json& found, const std::string& op, const nlohmann::json& want) {
    if (op == "contains") {
        std::string hay = found.is_string() ? found.get<std::string>() : SafeDump(found);
        std::string needle = want.is_string() ? want.get<std::string>() : SafeDump(want);
        return hay.find(needle) != std::string::npos;
    }
    if (found.is_number() && want.is_number()) {
        double a = found.get<double>(), b = want.get<double>();
        const double eps = 1e-4;
        if (op == "==") return std::fabs(a - b) <= eps;
        if (op == "!=") return std::fabs(a - b) > eps;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b + eps;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b - eps;
        return false;
    }
    if (op == "==") return found == want;
    if (op == "!=") return found != want;
    return false;
}
}  // namespace

bool ScriptRunner::Expect(const ScriptCommand& c) {
    const std::string& path = c.args[0];
    const std::string& field = c.args[1];
    const std::string& op = c.args[2];
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
    bool known = false;
    for (const char* o : ops) known = known || op == o;
    if (!known) return Fail(c, "unknown comparison \"" + op + "\"");
    std::string rest;
    for (std::size_t i = 3; i < c.args.size(); ++i) rest += (i > 3 ? " " : "") + c.args[i];
    nlohmann::json want;
    try {
        want = nlohmann::json::parse(rest);
    } catch (...) {
        want = rest;  // a bare word is a string
    }
    // Compared and quoted by recursion: keep it to what any field holds.
    if (detail::NestedDeeperThan(want, kMaxValueDepth))
        return Fail(c, "the expected value is nested more than " + std::to_string(kMaxValueDepth) + " deep");
    std::optional<nlohmann::json> found;
    if (path == "statics") {
        auto dot = field.find('.');
        nlohmann::json all = DumpWorld(engine_)["statics"];
        if (dot != std::string::npos && all.contains(field.substr(0, dot)) && all[field.substr(0, dot)].contains(field.substr(dot + 1)))
            found = all[field.substr(0, dot)][field.substr(dot + 1)];
    } else if (path == "scene") {
        if (field == "name") found = nlohmann::json(engine_.sceneName());
        if (field == "time") found = nlohmann::json(engine_.time().time);
    } else {
        found = ReadField(engine_, FindAny(engine_, path), field);
    }
    if (!found) return Fail(c, "found nothing (no such object or field)");
    if (!Compare(*found, op, want)) return Fail(c, "found " + SafeDump(*found));
    return true;
}

bool ScriptRunner::Run(const ScriptCommand& c) {
    Input& input = engine_.input();
    double num = 0;
    long long count = 0;
    if (c.verb == "wait") {
        ParseNumber(c.args[0], num);
        engine_.RunFor(num);
    } else if (c.verb == "frames") {
        ParseCount(c.args[0], kMaxScriptFrames, count);
        Frames(count);
    } else if (c.verb == "tap" || c.verb == "press" || c.verb == "move" || c.verb == "release") {
        std::size_t i = 0;
        Vec2 p;
        if (!ResolvePoint(c.args, i, p, c)) return false;
        if (i != c.args.size()) return Fail(c, "too many arguments");
        if (c.verb == "tap") {
            input.InjectPress(p);
            Frames(1);
            input.InjectRelease(p);
        } else if (c.verb == "press") {
            input.InjectPress(p);
        } else if (c.verb == "move") {
            input.InjectMove(p);
        } else {
            input.InjectRelease(p);
        }
        Frames(1);
    } else if (c.verb == "drag") {
        std::size_t i = 0;
        Vec2 a, b;
        if (!ResolvePoint(c.args, i, a, c) || !ResolvePoint(c.args, i, b, c)) return false;
        double seconds = 0.25;
        if (i < c.args.size() && (!ParseNumber(c.args[i++], seconds) || seconds < 0 || seconds > kMaxScriptWaitSec))
            return Fail(c, "bad duration");
        if (i != c.args.size()) return Fail(c, "too many arguments");
        int steps = std::max(2, static_cast<int>(std::lround(seconds / engine_.config().fixedDeltaSec)));
        input.InjectPress(a);
        Frames(1);
        for (int k = 1; k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            input.InjectMove(a + (b - a) * t);
            Frames(1);
        }
        input.InjectRelease(b);
        Frames(1);
    } else if (c.verb == "back") {
        input.InjectBack();
        Frames(1);
    } else if (c.verb == "screenshot") {
        // 0: not taken yet (the game quit first), 1: written, 2: failed.
        auto written = std::make_shared<int>(0);
        engine_.RequestScreenshot(OutPath(c.args[0]), [written](bool ok) { *written = ok ? 1 : 2; });
        Frames(1);
        if (*written == 0) return Fail(c, "not taken: the game stopped first");
        if (*written == 2) return Fail(c, "cannot write " + OutPath(c.args[0]));
    } else if (c.verb == "dump") {
        std::string error;
        if (!WriteDumpFile(engine_, OutPath(c.args[0]), error)) return Fail(c, error);
    } else if (c.verb == "expect") {
        return Expect(c);
    } else if (c.verb == "expect-log") {
        std::string text;
        for (std::size_t i = 0; i < c.args.size(); ++i) text += (i ? " " : "") + c.args[i];
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        for (const auto& l : log_)
            if (l.find(text) != std::string::npos) return true;
        return Fail(c, "no log line contains it");
    }
    return true;
}

bool ScriptRunner::RunAll() {
    LogCapture capture;
    bool ok = true;
    for (const auto& c : commands_) {
        if (engine_.quitRequested()) break;
        // expect-log sees everything logged up to this command.
        log_ = capture.Lines();
        if (!Run(c)) {
            ok = false;
            break;
        }
    }
    return ok;
}

}  // namespace tidy
