// Reading controller documents (format in animator.h). Everything that can be
// checked without the scene is checked here, so that a running animator
// never meets a malformed state, transition or key.

#include <algorithm>

#include "internal/json.h"
#include "tidy/animator.h"

namespace tidy {

// Turns a JSON controller document into an AnimatorController whose parts refer to each other by
// index instead of by name. ParseAnimatorController calls Parse, which reads parameters, clips,
// states, the default state and transitions in that order, because later sections look up names
// from earlier ones. The readers below it pass a "where" path down, and the first problem throws
// ParseError, so a caller gets either a complete controller or null with one message. FindParam
// and FindState return the first match or -1, which serves both to resolve names and to detect
// duplicates.
int AnimatorController::FindParam(std::string_view name) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using nlohmann::json;

// Parse failures travel as this exception inside the parser only; the
// public entry point turns it into an error string.
struct ParseError {
    std::string what;
};

// The message starts with the place, as in "clips.walk.curves[0].keys[2]: key times must not
// decrease". [[noreturn]] matters to ReadArg, which ends in a call to this and has no return after
// it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ParseError{where + ": " + what}; }

// The pointer leads into obj, so it lasts only as long as the document. Null means the key is
// absent; a key written as JSON null gives a non-null pointer, so the typed readers below reject
// it instead of using their fallback.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The fallback stands in for an absent key only; a value of the wrong type fails even when the key
// is optional.
std::string StringOf(const json& obj, const char* key, const std::string& where, bool required, std::string fallback = {}) {
    const json* j = Member(obj, key);
    if (!j) {
        if (required) Fail(where, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!j->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return j->get<std::string>();
}

double NumberOf(const json& obj, const char* key, const std::string& where, double fallback) {
    const json* j = Member(obj, key);
    if (!j) return fallback;
    if (!j->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
    return j->get<double>();
}

bool BoolOf(const json& obj, const char* key, const std::string& where, bool fallback) {
    const json* j = Member(obj, key);
    if (!j) return fallback;
    if (!j->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return j->get<bool>();
}

// Returns a reference into the document, or to one shared empty array when the key is absent, so
// callers can loop without a null check. A caller that needs at least one element tests for empty
// itself.
const json& ArrayOf(const json& obj, const char* key, const std::string& where) {
    static const json empty = json::array();
    const json* j = Member(obj, key);
    if (!j) return empty;
    if (!j->is_array()) Fail(where, std::string("\"") + key + "\" must be an array");
    return *j;
}

// A key value: a number, a bool (0 / 1) or an array of numbers.
void ReadKeyValue(const json& v, std::vector<float>& out, int& width, const std::string& where) {
    // Counts the numbers this key adds to out, which already holds those of the earlier keys.
    int w = 0;
    auto scalar = [&](const json& e) {
        float f = 0;
        if (e.is_boolean()) out.push_back(e.get<bool>() ? 1.0f : 0.0f);
        else if (NumberAs(e, f)) out.push_back(f);
        else Fail(where, "a key value must be a number, a bool or an array of numbers");
        ++w;
    };
    if (v.is_array()) {
        // Refusing an empty array also keeps w at 1 or more, so a width of 0 can only mean that no
        // key has been read yet.
        if (v.empty() || v.size() > 4) Fail(where, "a key value array holds 1 to 4 numbers");
        for (const json& e : v) scalar(e);
    } else {
        scalar(v);
    }
    // The first key fixes the width and later ones must match it. That makes the flat list
    // indexable: with width 3, the numbers of key 2 start at values[6].
    if (width == 0) width = w;
    else if (width != w) Fail(where, "keys of one curve must all have the same size");
}

}  // namespace

// With colour false "y" gives 1; with colour true "b" gives 2. Names of the other set give -1, so
// "x" is no colour channel.
int AnimPartIndex(std::string_view part, bool colour) {
    static const char* axes[] = {"x", "y", "z"};
    static const char* channels[] = {"r", "g", "b", "a"};
    if (colour) {
        for (int i = 0; i < 4; ++i)
            if (part == channels[i]) return i;
    } else {
        for (int i = 0; i < 3; ++i)
            if (part == axes[i]) return i;
    }
    return -1;
}

namespace {

// Splits the property at its first dot and fills in the target. "position.y" becomes target
// position with part 1; "Foo.bar.x" becomes target field with typeName "Foo", fieldName "bar" and
// partName "x". The transform names are tried first, so they win over a type of the same name.
void ReadProperty(AnimCurve& c, const std::string& where) {
    // p, head and rest are views into c.property, which must not change while they are in use.
    std::string_view p = c.property;
    std::size_t dot = p.find('.');
    std::string_view head = p.substr(0, dot);
    // The npos test is needed: npos + 1 wraps to 0, and rest would then be the whole property
    // again.
    std::string_view rest = dot == std::string_view::npos ? std::string_view{} : p.substr(dot + 1);
    struct Named {
        const char* name;
        AnimProperty target;
    };
    static const Named transforms[] = {{"position", AnimProperty::position},   {"localPosition", AnimProperty::localPosition},
                                       {"scale", AnimProperty::localScale},    {"localScale", AnimProperty::localScale},
                                       {"rotation", AnimProperty::rotation},   {"active", AnimProperty::active}};
    for (const Named& n : transforms) {
        if (head != n.name) continue;
        c.target = n.target;
        // Rotation and active are animated only as a whole, so a part after them is an error.
        bool whole = n.target == AnimProperty::rotation || n.target == AnimProperty::active;
        if (!rest.empty()) {
            c.part = whole ? -1 : AnimPartIndex(rest, false);
            if (c.part < 0) Fail(where, "no part \"" + std::string(rest) + "\" of " + std::string(head));
        }
        return;
    }
    // "Type.field" or "Type.field.part"; type and field are checked when the
    // animator binds, against the engine's class tables.
    if (rest.empty()) Fail(where, "unknown property \"" + c.property + "\"");
    c.target = AnimProperty::field;
    c.typeName = std::string(head);
    std::size_t dot2 = rest.find('.');
    c.fieldName = std::string(rest.substr(0, dot2));
    if (dot2 != std::string_view::npos) {
        // An axis or a colour channel; which one is meant depends on the
        // field's kind, so it is checked when the animator binds.
        c.partName = std::string(rest.substr(dot2 + 1));
        // Enough that the name fits one of the two sets: "x" and "r" pass, "w" fails here. Only
        // the text is stored, since the index depends on which set applies.
        if (AnimPartIndex(c.partName, false) < 0 && AnimPartIndex(c.partName, true) < 0)
            Fail(where, "no part \"" + c.partName + "\" in \"" + c.property + "\"");
    }
}

AnimCurve ReadCurve(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a curve must be an object");
    AnimCurve c;
    c.path = StringOf(j, "path", where, false);
    c.property = StringOf(j, "property", where, true);
    ReadProperty(c, where);
    // Read without BoolOf because there is no fallback to give: an absent "step" leaves c.step at
    // its initial value, distinct from an explicit true (1) or false (0).
    if (const json* s = Member(j, "step")) {
        if (!s->is_boolean()) Fail(where, "\"step\" must be true or false");
        c.step = s->get<bool>() ? 1 : 0;
    }
    const json& keys = ArrayOf(j, "keys", where);
    // ReadClip calls times.back() on each curve it gets, which needs this guarantee.
    if (keys.empty()) Fail(where, "a curve needs at least one key");
    int width = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string kw = where + ".keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        float t = 0;
        // The shape is tested before k[0] is touched; the order of the || terms matters.
        if (!k.is_array() || k.size() != 2 || !NumberAs(k[0], t)) Fail(kw, "a key is [time, value]");
        // Equal times are allowed, so two keys may share a moment. The ordering makes the last key
        // the latest one, which ReadClip uses for the clip length.
        if (!c.times.empty() && t < c.times.back()) Fail(kw, "key times must not decrease");
        c.times.push_back(t);
        ReadKeyValue(k[1], c.values, width, kw);
    }
    c.width = width;
    return c;
}

Value ReadArg(const json& j, const std::string& where) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Integers are tried before floats so that 3 stays an int while 3.0 becomes a float. An
    // integer that NumberAs does not accept as int falls through to the float line.
    if (int i = 0; j.is_number_integer() && NumberAs(j, i)) return i;
    if (float f = 0; NumberAs(j, f)) return f;
    if (j.is_string()) return j.get<std::string>();
    // Two numbers are accepted as well; z then keeps its initial 0, so [4, 5] gives Vec3(4, 5, 0).
    if (float f[3] = {0, 0, 0}; FloatsOf(j, 3, f) || FloatsOf(j, 2, f)) return Vec3(f[0], f[1], f[2]);
    Fail(where, "\"arg\" must be a bool, a number, a string or [x, y, z]");
}

AnimClip ReadClip(const std::string& name, const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a clip must be an object");
    AnimClip clip;
    clip.name = name;
    // The latest curve key or event time, used as the length when none is given. It starts at 0,
    // so a clip without curves and events has length 0.
    double last = 0;
    const json& curves = ArrayOf(j, "curves", where);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        clip.curves.push_back(ReadCurve(curves[i], where + ".curves[" + std::to_string(i) + "]"));
        last = std::max(last, static_cast<double>(clip.curves.back().times.back()));
    }
    const json& events = ArrayOf(j, "events", where);
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::string ew = where + ".events[" + std::to_string(i) + "]";
        if (!events[i].is_object()) Fail(ew, "an event must be an object");
        AnimEvent e;
        e.timeSec = NumberOf(events[i], "time", ew, 0);
        e.op = StringOf(events[i], "op", ew, true);
        if (const json* a = Member(events[i], "arg")) e.arg = ReadArg(*a, ew);
        if (e.timeSec < 0) Fail(ew, "\"time\" must not be negative");
        last = std::max(last, e.timeSec);
        clip.events.push_back(std::move(e));
    }
    // Events may be listed in any order. The stable sort keeps those with equal times in document
    // order.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.timeSec < b.timeSec; });
    // With a last key at 1.5 and an event at 2.0 the length defaults to 2.0. An explicit "length"
    // wins, even when it is shorter than that.
    clip.lengthSec = NumberOf(j, "length", where, last);
    if (clip.lengthSec < 0) Fail(where, "\"length\" must not be negative");
    return clip;
}

AnimParam ReadParam(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a parameter must be an object");
    AnimParam p;
    p.name = StringOf(j, "name", where, true);
    std::string type = StringOf(j, "type", where, true);
    const json* d = Member(j, "default");
    if (type == "trigger") {
        p.type = AnimParamType::trigger;
    } else if (type == "bool") {
        p.type = AnimParamType::boolean;
        p.defaultValue = BoolOf(j, "default", where, false) ? 1 : 0;
    } else if (type == "int" || type == "float") {
        p.type = type == "int" ? AnimParamType::integer : AnimParamType::floating;
        p.defaultValue = NumberOf(j, "default", where, 0);
        // NumberOf has already refused anything but a number. This catches floating-point
        // literals, including 2.0, which JSON stores as a float.
        if (p.type == AnimParamType::integer && d && !d->is_number_integer()) Fail(where, "\"default\" of an int must be an integer");
    } else {
        Fail(where, "unknown parameter type \"" + type + "\" (trigger, bool, int, float)");
    }
    return p;
}

// Needs c.params to be complete, because the condition stores the parameter's index. "equals"
// takes precedence over "op"; with neither, the condition only asks whether a trigger or bool is
// set.
AnimCondition ReadCondition(const AnimatorController& c, const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "a condition must be an object");
    AnimCondition cond;
    std::string name = StringOf(j, "param", where, true);
    cond.param = c.FindParam(name);
    if (cond.param < 0) Fail(where, "unknown parameter \"" + name + "\"");
    AnimParamType type = c.params[static_cast<std::size_t>(cond.param)].type;
    const json* eq = Member(j, "equals");
    const json* op = Member(j, "op");
    if (eq) {
        cond.op = AnimCompare::equal;
        // Bools become 1 or 0, the same form ReadParam gives a bool's default.
        if (eq->is_boolean()) cond.value = eq->get<bool>() ? 1 : 0;
        else if (eq->is_number()) cond.value = eq->get<double>();
        else Fail(where, "\"equals\" must be a bool or a number");
    } else if (op) {
        static const std::pair<const char*, AnimCompare> ops[] = {{"==", AnimCompare::equal},   {"!=", AnimCompare::notEqual},
                                                                   {">", AnimCompare::greater},  {"<", AnimCompare::less},
                                                                   {">=", AnimCompare::greaterEqual}, {"<=", AnimCompare::lessEqual}};
        std::string o = op->is_string() ? op->get<std::string>() : "";
        auto it = std::find_if(std::begin(ops), std::end(ops), [&](const auto& e) { return o == e.first; });
        if (it == std::end(ops)) Fail(where, "\"op\" must be one of == != > < >= <=");
        cond.op = it->second;
        const json* v = Member(j, "value");
        if (!v || !v->is_number()) Fail(where, "\"value\" must be a number");
        cond.value = v->get<double>();
    } else {
        if (type != AnimParamType::trigger && type != AnimParamType::boolean)
            Fail(where, "a condition on \"" + name + "\" needs \"equals\" or \"op\"");
        cond.op = AnimCompare::isSet;
    }
    // Tested after op is settled, so one check covers both "equals" and "op".
    if (type == AnimParamType::trigger && cond.op != AnimCompare::isSet) Fail(where, "a trigger condition takes no comparison");
    return cond;
}

std::shared_ptr<const AnimatorController> Parse(const json& doc) {
    if (!doc.is_object()) Fail("controller", "must be a JSON object");
    auto c = std::make_shared<AnimatorController>();

    const json& params = ArrayOf(doc, "parameters", "controller");
    for (std::size_t i = 0; i < params.size(); ++i) {
        std::string w = "parameters[" + std::to_string(i) + "]";
        c->params.push_back(ReadParam(params[i], w));
        // The new parameter is already in the list, so the search finds it at i unless an earlier
        // one has the name: for a, b, a the third search returns 0, not 2.
        if (c->FindParam(c->params.back().name) != static_cast<int>(i)) Fail(w, "parameter \"" + c->params.back().name + "\" twice");
    }

    std::vector<std::string> clipNames;
    if (const json* clips = Member(doc, "clips")) {
        if (!clips->is_object()) Fail("clips", "must be an object of clips by name");
        // nlohmann::json keeps object keys sorted, so clip indices follow the names' order and not
        // the document's. clipNames grows in step with c->clips, which lets a position in one
        // serve as index into the other.
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            c->clips.push_back(ReadClip(it.key(), it.value(), "clips." + it.key()));
            clipNames.push_back(it.key());
        }
    }

    const json& states = ArrayOf(doc, "states", "controller");
    if (states.empty()) Fail("states", "a controller needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string w = "states[" + std::to_string(i) + "]";
        if (!states[i].is_object()) Fail(w, "a state must be an object");
        AnimState s;
        s.name = StringOf(states[i], "name", w, true);
        // Searched before the state is added, so any hit is a duplicate.
        if (c->FindState(s.name) >= 0) Fail(w, "state \"" + s.name + "\" twice");
        std::string clip = StringOf(states[i], "clip", w, false);
        if (!clip.empty()) {
            auto it = std::find(clipNames.begin(), clipNames.end(), clip);
            if (it == clipNames.end()) Fail(w, "unknown clip \"" + clip + "\"");
            s.clip = static_cast<int>(it - clipNames.begin());
        }
        s.speed = NumberOf(states[i], "speed", w, 1);
        s.loop = BoolOf(states[i], "loop", w, false);
        c->states.push_back(std::move(s));
    }
    // front() relies on the check above that there is at least one state; the first one listed is
    // the default.
    std::string def = StringOf(doc, "defaultState", "controller", false, c->states.front().name);
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) Fail("defaultState", "unknown state \"" + def + "\"");

    const json& transitions = ArrayOf(doc, "transitions", "controller");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        std::string w = "transitions[" + std::to_string(i) + "]";
        const json& tj = transitions[i];
        if (!tj.is_object()) Fail(w, "a transition must be an object");
        AnimTransition t;
        std::string from = StringOf(tj, "from", w, true);
        // "any" is a reserved word here: it leaves t.from at its initial value and is never looked
        // up, so a state called "any" cannot be named as a source.
        if (from != "any") {
            t.from = c->FindState(from);
            if (t.from < 0) Fail(w, "unknown state \"" + from + "\"");
        }
        std::string to = StringOf(tj, "to", w, true);
        t.to = c->FindState(to);
        if (t.to < 0) Fail(w, "unknown state \"" + to + "\"");
        t.toSelf = BoolOf(tj, "toSelf", w, false);
        // A negative value stands for no exit time; the check below then demands conditions.
        t.exitTime = NumberOf(tj, "exitTime", w, -1);
        // A negative duration is raised to 0 instead of being reported.
        t.durationSec = std::max(0.0, NumberOf(tj, "duration", w, 0));
        const json& conds = ArrayOf(tj, "conditions", w);
        for (std::size_t k = 0; k < conds.size(); ++k)
            t.conditions.push_back(ReadCondition(*c, conds[k], w + ".conditions[" + std::to_string(k) + "]"));
        // Without conditions or an exit time a transition would fire every
        // frame: almost certainly a mistake in the data.
        if (t.conditions.empty() && t.exitTime < 0) Fail(w, "needs conditions or an \"exitTime\"");
        // Added in document order, which the stable partition below keeps within each group: A,
        // any1, B, any2 becomes any1, any2, A, B.
        c->transitions.push_back(std::move(t));
    }
    // Any-state transitions are looked at first.
    std::stable_partition(c->transitions.begin(), c->transitions.end(), [](const AnimTransition& t) { return t.from < 0; });
    return c;
}

}  // namespace

// On failure returns null and sets error; on success error is left as it was. Only ParseError is
// caught, so other exceptions pass through to the caller.
std::shared_ptr<const AnimatorController> ParseAnimatorController(const nlohmann::json& doc, std::string& error) {
    try {
        return Parse(doc);
    } catch (const ParseError& e) {
        error = e.what;
        return nullptr;
    }
}

}  // namespace tidy
