#pragma once
// Animators: a small state machine of clips that drives transforms, the
// active flag and component fields by name.
//
// Controller document (a JSON file "anim/Panel" -> assets/anim/Panel.json,
// or the same object inline in the field controllerData):
//
//   { "parameters": [ {"name": "tOpen", "type": "trigger"},
//                     {"name": "bPointerIn", "type": "bool", "default": false},
//                     {"name": "count", "type": "int", "default": 0},
//                     {"name": "level", "type": "float", "default": 0.5} ],
//     "defaultState": "Idle",                     // default: the first state
//     "states": [ {"name": "Idle"},               // no clip: holds still, length 0
//                 {"name": "Open", "clip": "Open", "speed": 1, "loop": false} ],
//     "transitions": [
//        {"from": "Idle", "to": "Open", "conditions": [{"param": "tOpen"}]},
//        {"from": "any", "to": "Idle", "toSelf": false,
//         "conditions": [{"param": "bPointerIn", "equals": false},
//                        {"param": "count", "op": ">=", "value": 3}],
//         "exitTime": 0.9, "duration": 0.1} ],
//     "clips": { "Open": {
//        "length": 0.5,                            // default: the last key or event
//        "curves": [ {"path": "Panel/Title", "property": "localPosition.y",
//                     "keys": [[0, -3], [0.5, 0]]},
//                    {"path": "", "property": "CanvasGroup.alpha", "keys": [[0, 0], [0.25, 1]]},
//                    {"path": "Glow", "property": "active", "keys": [[0, false], [0.3, true]]} ],
//        "events": [ {"time": 0.5, "op": "MenuOpened"}, {"time": 0.1, "op": "Ping", "arg": 3} ] } } }
//
// Properties: "position", "localPosition", "scale" (= "localScale"), each
// whole ([x, y, z] keys) or by axis (".x"); "rotation" (degrees about z,
// local); "active" (steps at 0.5); or "Type.field" with an optional part
// (".x", ".a"), for fields of kind float, int, bool, Color, Vec2 and Vec3.
// Keys blend linearly; "step": true holds each key until the next (the
// default for bool and int fields and for "active").
//
// Conditions: a bare {"param"} is "trigger set" or "bool true"; "equals"
// compares bools and numbers; "op" ("==", "!=", ">", "<", ">=", "<=") with
// "value" compares numbers. "any" transitions are checked first and never
// lead into the current state unless "toSelf" is true. A transition that
// fires consumes the triggers of its conditions; other triggers stay set
// until consumed or reset. "exitTime" (normalised) holds a transition until
// the state's clip has played that far; "duration" (seconds) blends the
// old pose into the new one, and no other transition fires meanwhile.
//
// Timing: animators run in LateUpdate, after the frame's updates and timed
// sequences, so a trigger set anywhere in a frame is taken in that frame.
// A state entered during a frame shows its time-0 pose at the end of that
// frame; each later frame advances it by deltaTime x speed x state speed
// (scaled time; unscaledTime switches to the unscaled clock). Events at a
// clip time call the operation on every component of the animator's object
// (a message without a required receiver), once per pass through that time,
// also when one long frame skips over it; events at time 0 fire on entry.
//
// Activation: an animator on an inactive object does not run. When its
// object becomes active again it starts over: parameters at their
// defaults, the default state at time 0, targets looked up again.
//
// Errors: a missing or malformed controller is one log line (file and
// what is wrong) and an animator that does nothing. A curve whose target
// cannot be found is one log line and is skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tidy/object.h"
#include "tidy/reflect.h"

namespace tidy {

class Engine;

enum class AnimParamType { trigger, boolean, integer, floating };

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::trigger;
    double defaultValue = 0;  // bools and triggers as 0 / 1
};

enum class AnimCompare { isSet, equal, notEqual, greater, less, greaterEqual, lessEqual };

struct AnimCondition {
    int param = -1;  // index into the controller's parameters
    AnimCompare op = AnimCompare::isSet;
    double value = 0;
};

struct AnimTransition {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    bool toSelf = false;
    std::vector<AnimCondition> conditions;
    double exitTime = -1;  // normalised; < 0 for none
    double durationSec = 0;
};

enum class AnimProperty { position, localPosition, localScale, rotation, active, field };

struct AnimCurve {
    std::string path;            // relative to the animator's object; "" = itself
    std::string property;        // as written, for log lines
    AnimProperty target = AnimProperty::field;
    std::string typeName, fieldName;  // for AnimProperty::field
    int part = -1;               // transforms: axis, -1 for the whole value
    std::string partName;        // fields: "x".."z" or "r".."a", "" for the whole value
    int width = 1;               // floats per key
    int step = -1;               // 1 step, 0 linear, -1 by kind
    std::vector<float> times;    // seconds, ascending
    std::vector<float> values;   // width floats per key
};

struct AnimEvent {
    double timeSec = 0;
    std::string op;
    Value arg;
};

struct AnimClip {
    std::string name;
    double lengthSec = 0;
    std::vector<AnimCurve> curves;
    std::vector<AnimEvent> events;  // by time
};

struct AnimState {
    std::string name;
    int clip = -1;  // -1: no clip
    double speed = 1;
    bool loop = false;
};

// A parsed controller; immutable and shared by the animators that use it.
struct AnimatorController {
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::vector<AnimClip> clips;
    int defaultState = 0;

    int FindParam(std::string_view name) const;
    int FindState(std::string_view name) const;
};

// Index of an axis ("x", "y", "z") or, with colour, a channel ("r".."a");
// -1 when it is none.
int AnimPartIndex(std::string_view part, bool colour);


class Animator : public Behaviour<Animator> {
public:
    Animator();
    ~Animator() override;
    static TypeInfo Table();

    std::string controller;      // resource path of the controller file
    InlineData controllerData;   // inline controller; wins over controller
    float speed = 1;             // multiplies every state's speed
    bool unscaledTime = false;   // run on the unscaled clock
    // The controller is read at first use; later changes to these three
    // fields take effect when the object is next activated.

    // ---- parameters (unknown names: one log line, nothing changes)
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name);
    // Table forms of SetBool, whose operations take one argument.
    void SetBoolTrue(const std::string& name) { SetBool(name, true); }
    void SetBoolFalse(const std::string& name) { SetBool(name, false); }

    // ---- states
    // Jumps to a state by name, from its start, ending any blend.
    void Play(const std::string& stateName);
    // "" when the animator has no controller.
    std::string currentStateName();
    // Seconds the current state's clip lasts at the current speeds; the clip
    // length when a speed is 0; 0 without a clip.
    double currentStateLength();
    // Clip time of the current state / clip length; past 1 once a clip that
    // does not loop has ended (1 without a clip).
    double normalizedTime();
    bool IsInTransition();
    // True when a controller was loaded and parsed.
    bool HasController();

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Binding;
    bool Ready();
    void Load();
    void Restart();
    void Bind();
    void Enter(int state);
    void Advance(double dt);
    void FireEvents(double fromSec, double toSec, bool includeFrom);
    bool CheckTransitions();
    // True while the pose changes, or a transition fires, with time alone.
    bool Moving() const;
    bool ConditionsHold(const AnimTransition& t) const;
    void Sample();
    double ClipLength(int state) const;
    double StateSpeed(int state) const;
    int ParamIndex(const std::string& name, AnimParamType type, const char* op);

    std::shared_ptr<const AnimatorController> ctrl_;
    bool loaded_ = false;
    bool restartPending_ = true;
    bool boundOnce_ = false;
    std::vector<double> params_;
    int state_ = -1;
    double stateSec_ = 0;   // clip time of the current state
    int prevState_ = -1;    // blending from, -1 when not blending
    double prevSec_ = 0;
    double blendSec_ = 0, blendDurationSec_ = 0;
    std::int64_t enteredFrame_ = -1;  // frame the current state was entered in
    unsigned serial_ = 0;   // counts state entries, to notice them inside events
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::vector<std::vector<int>> clipBindings_;  // clip -> curve -> binding, -1 unbound
    std::vector<float> scratch_;
    std::vector<unsigned char> scratchSet_;
};

}  // namespace tidy
