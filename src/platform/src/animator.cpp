// The running animator: parameters, the current state, transitions, events
// and writing sampled curves to their targets. Behaviour in animator.h.

#include <algorithm>
#include <cmath>
#include <map>

#include "internal/json.h"
#include "tidy/animator.h"
#include "tidy/engine.h"
#include "tidy/log.h"
#include "tidy/resources.h"

namespace tidy {

namespace {

// Slack for comparing clip times summed from float frame times: an event or
// exit time "at 0.5 s" must be reached after 30 frames of 1/60 s.
constexpr double kTimeEps = 1e-5;
// A single frame never fires one event more often than this, however many
// loops of a short clip it spans.
constexpr int kMaxPassesPerFrame = 64;

// Index 0 is x and 1 is y; anything else falls through to z, so callers must pass 0 to 2.
float& Axis(Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
float& Channel(Color& c, int i) { return i == 0 ? c.r : (i == 1 ? c.g : (i == 2 ? c.b : c.a)); }

// Value at time t into out[0 .. width).
void SampleCurve(const AnimCurve& c, double t, bool step, float* out) {
    // Needs at least one key, since times[n - 1] is read without a check. Values lie flat: with
    // width 3, key 2 owns values[6] to values[8].
    const std::size_t n = c.times.size();
    const std::size_t w = static_cast<std::size_t>(c.width);
    std::size_t i = 0;
    if (t >= c.times[n - 1]) {
        i = n - 1;
    } else {
        // Keys per curve are few: a forward scan beats a search here.
        while (i + 1 < n && c.times[i + 1] <= t) ++i;
    }
    const float* a = &c.values[i * w];
    // Three cases take key i as it stands: stepped curves, the last key, and a time at or before
    // the first key. Past this point t lies strictly between two different key times, so the
    // division below cannot be by zero.
    if (step || i + 1 >= n || t <= c.times[i]) {
        std::copy(a, a + w, out);
        return;
    }
    const float* b = &c.values[(i + 1) * w];
    // Keys at 0.2 s and 0.6 s with t = 0.3 give f = 0.25, so values 10 and 30 yield 15.
    float f = static_cast<float>((t - c.times[i]) / (c.times[i + 1] - c.times[i]));
    for (std::size_t k = 0; k < w; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
}

}  // namespace

// One animated value of one object, shared by every clip that animates it.
struct Animator::Binding {
    AnimProperty target = AnimProperty::field;
    int part = -1;          // axis or channel, -1 for the whole value
    // Read only when target is AnimProperty::field; the other targets go through setters of the
    // object.
    FieldKind kind = FieldKind::other;
    bool stepByKind = false;  // bools, ints and the active flag never blend
    Handle<GameObject> object;
    Handle<Component> component;
    void* field = nullptr;  // inside component, valid while it lives

    // Writes one sampled value of width numbers. A destroyed object is skipped silently, so
    // bindings need no cleanup when their target dies. The call can switch objects on or off, so
    // Sample checks after it whether this animator is still running the same state.
    void Apply(const float* v, int width) const {
        GameObject* o = object.Get();
        if (!o) return;
        // Starts from the current value and replaces only the animated parts. From (1, 2, 3), part
        // 1 with 7 gives (1, 7, 3), while a whole value of width 2 holding [5, 6] gives (5, 6, 3).
        auto writeVec = [&](Vec3 cur) {
            if (part >= 0) Axis(cur, part) = v[0];
            else
                for (int i = 0; i < width && i < 3; ++i) Axis(cur, i) = v[i];
            return cur;
        };
        switch (target) {
            case AnimProperty::position: o->SetPosition(writeVec(o->position())); return;
            case AnimProperty::localPosition: o->SetLocalPosition(writeVec(o->localPosition())); return;
            case AnimProperty::localScale: o->SetLocalScale(writeVec(o->localScale())); return;
            // The single number is an angle about Z and replaces the whole local rotation, not
            // just a part of it.
            case AnimProperty::rotation: o->SetLocalRotation(Quat::AboutZ(v[0])); return;
            case AnimProperty::active: {
                bool on = v[0] >= 0.5f;
                // Calls SetActive only on a change, so a curve that holds its value does not
                // repeat the call each frame.
                if (o->activeSelf() != on) o->SetActive(on);
                return;
            }
            case AnimProperty::field: break;
        }
        // field is a raw pointer into the component, so it must not be touched once the handle
        // comes back empty.
        if (!component.Get()) return;
        switch (kind) {
            case FieldKind::floating: *static_cast<float*>(field) = v[0]; break;
            // Rounds to nearest with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            case FieldKind::integer: *static_cast<int*>(field) = static_cast<int>(std::lround(v[0])); break;
            case FieldKind::boolean: *static_cast<bool*>(field) = v[0] >= 0.5f; break;
            case FieldKind::color: {
                Color& c = *static_cast<Color*>(field);
                if (part >= 0) Channel(c, part) = v[0];
                else
                    for (int i = 0; i < width && i < 4; ++i) Channel(c, i) = v[i];
                break;
            }
            case FieldKind::vec2: {
                Vec2& p = *static_cast<Vec2*>(field);
                // A part number picks x or y alone. A whole value writes x, and y only if the keys
                // carry a second number.
                if (part == 0 || (part < 0)) p.x = v[0];
                if (part == 1) p.y = v[0];
                if (part < 0 && width > 1) p.y = v[1];
                break;
            }
            case FieldKind::vec3: *static_cast<Vec3*>(field) = writeVec(*static_cast<Vec3*>(field)); break;
            case FieldKind::other: break;
        }
    }
};

// ------------------------------------------------------------ loading, binding

Animator::Animator() = default;
// Defined here, where Binding is a complete type: the bindings are held by unique_ptr, whose
// deleter needs the full definition.
Animator::~Animator() = default;

// Runs once per animator: loaded_ is set before anything can fail, so a bad controller is not
// parsed and reported again on each use. ctrl_ then stays null and Ready returns false from there
// on. controllerData wins when both sources are set.
void Animator::Load() {
    loaded_ = true;
    const nlohmann::json* doc = nullptr;
    std::string source;
    if (!controllerData.empty()) {
        doc = &DataAccess::Json(controllerData.view());
        source = "controllerData";
    } else if (!controller.empty()) {
        // The resources cache the parsed document per engine; a missing or
        // malformed file is logged there, once, with its name.
        doc = LoadTemplate(engine().resources(), controller);
        source = "controller \"" + controller + "\" (" + engine().resources().FilePath(controller + ".json") + ")";
    }
    // Also the quiet way out when neither source is set: an animator without a controller does
    // nothing and logs nothing here.
    if (!doc) return;
    std::string error;
    ctrl_ = ParseAnimatorController(*doc, error);
    if (!ctrl_) LogError("Animator on \"" + gameObject().Path() + "\": " + source + ": " + error);
}

// Gate for whatever needs a current state or parameters. The restart asked for by OnEnable happens
// here, before the caller goes on, so a SetTrigger straight after activation lands on top of the
// fresh defaults instead of being wiped by a later restart.
bool Animator::Ready() {
    if (!loaded_) Load();
    if (!ctrl_) return false;
    if (restartPending_) Restart();
    return true;
}

// Loads but does not restart, so asking this question neither binds curves nor fires events.
bool Animator::HasController() {
    if (!loaded_) Load();
    return ctrl_ != nullptr;
}

// The flag is cleared first because Enter fires events, and a receiver calling back into Ready
// would otherwise start a second restart. Parameters and bindings must be complete before Enter
// for the same reason: a receiver may set a parameter or call Play at once.
void Animator::Restart() {
    restartPending_ = false;
    params_.clear();
    for (const AnimParam& p : ctrl_->params) params_.push_back(p.defaultValue);
    Bind();
    prevState_ = -1;
    Enter(ctrl_->defaultState);
}

// Resolves each curve of each clip to an index into bindings_. clipBindings_[clip] runs parallel
// to clip.curves, with -1 for a curve to skip. Curves with the same path and property share one
// index, which is how Sample finds the old and new value of the same thing during a blend.
void Animator::Bind() {
    // Missing targets are reported on the first binding only: an object
    // activated again and again would otherwise repeat the same lines.
    bool report = !boundOnce_;
    boundOnce_ = true;
    bindings_.clear();
    clipBindings_.assign(ctrl_->clips.size(), {});
    std::map<std::string, int> byKey;
    auto warn = [&](const AnimClip& clip, const AnimCurve& c, const std::string& what) {
        if (report)
            LogWarning("Animator on \"" + gameObject().Path() + "\": clip \"" + clip.name + "\", curve \"" + c.path + "\" " +
                       c.property + ": " + what + "; the curve is skipped");
    };
    for (std::size_t ci = 0; ci < ctrl_->clips.size(); ++ci) {
        const AnimClip& clip = ctrl_->clips[ci];
        for (const AnimCurve& c : clip.curves) {
            // The line break keeps the two parts apart, so path "ab" with property "c" cannot
            // collide with path "a" and property "bc".
            std::string key = c.path + '\n' + c.property;
            // A failed key is remembered as -1 too, so a target missing from several clips is
            // reported for the first curve only.
            if (auto it = byKey.find(key); it != byKey.end()) {
                clipBindings_[ci].push_back(it->second);
                continue;
            }
            // -1 means rejected. The branches below set 0 for "accepted so far"; the real index is
            // assigned only after the width check.
            int index = -1;
            auto b = std::make_unique<Binding>();
            b->target = c.target;
            b->part = c.part;
            // An empty path means the animator's own object.
            GameObject* obj = c.path.empty() ? &gameObject() : gameObject().Find(c.path);
            int valueWidth = 1;
            if (!obj) {
                warn(clip, c, "no object at that path");
            } else if (c.target != AnimProperty::field) {
                b->object = obj->handle();
                b->stepByKind = c.target == AnimProperty::active;
                bool vector = c.target == AnimProperty::position || c.target == AnimProperty::localPosition ||
                              c.target == AnimProperty::localScale;
                // A whole vector takes 3 numbers; a single axis, the rotation and the active flag
                // take 1.
                valueWidth = vector && c.part < 0 ? 3 : 1;
                index = 0;
            } else if (const TypeInfo* type = engine().FindType(c.typeName); !type) {
                warn(clip, c, "no component type \"" + c.typeName + "\"");
            } else if (Component* comp = obj->GetComponent(*type); !comp) {
                warn(clip, c, "the object has no " + c.typeName);
            } else if (const FieldInfo* f = comp->Type().FindField(c.fieldName); !f || f->kind == FieldKind::other) {
                warn(clip, c, f ? "field \"" + c.fieldName + "\" cannot be animated" : "no field \"" + c.fieldName + "\"");
            } else {
                b->object = obj->handle();
                b->component = Handle<Component>(comp);
                b->field = f->address(*comp);
                b->kind = f->kind;
                b->stepByKind = f->kind == FieldKind::boolean || f->kind == FieldKind::integer;
                bool colour = f->kind == FieldKind::color;
                // How many numbers the whole field holds; a part index must stay below it.
                int whole = colour ? 4 : (f->kind == FieldKind::vec3 ? 3 : (f->kind == FieldKind::vec2 ? 2 : 1));
                index = 0;
                if (!c.partName.empty()) {
                    b->part = AnimPartIndex(c.partName, colour);
                    // Refuses a part on a single-number field, an unknown name (negative index)
                    // and an index beyond the value, such as 2 on a vec2.
                    if (whole == 1 || b->part < 0 || b->part >= whole) {
                        warn(clip, c, "a " + std::string(colour ? "colour" : "value") + " field has no part \"" + c.partName + "\"");
                        index = -1;
                    }
                }
                valueWidth = b->part >= 0 ? 1 : whole;
            }
            // Keys may give fewer parts than the value has ([x, y] for a
            // position keeps z); more is an error in the data.
            if (index == 0 && c.width > valueWidth) {
                warn(clip, c, "keys have " + std::to_string(c.width) + " numbers, the value takes " + std::to_string(valueWidth));
                index = -1;
            }
            if (index == 0) {
                index = static_cast<int>(bindings_.size());
                bindings_.push_back(std::move(b));
            }
            byKey[key] = index;
            // Each pass of the loop pushes exactly one entry, here or in the shared-key branch; a
            // missed push would shift the later curves onto wrong targets.
            clipBindings_[ci].push_back(index);
        }
    }
    // Four floats per binding, enough for a colour, so binding b starts at b * 4. scratchSet_
    // holds 0 for "no old value" or the old value's width, with bit 0x80 added while the new state
    // animates it too.
    scratch_.assign(bindings_.size() * 4, 0.0f);
    scratchSet_.assign(bindings_.size(), 0);
}

// ------------------------------------------------------------ running

double Animator::ClipLength(int state) const {
    // A state may have no clip (negative index); it counts as length 0.
    int clip = ctrl_->states[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 0 : ctrl_->clips[static_cast<std::size_t>(clip)].lengthSec;
}

// The state's own speed times the animator's: 2 and 0.5 play at normal rate. Either one at 0
// freezes the state.
double Animator::StateSpeed(int state) const { return ctrl_->states[static_cast<std::size_t>(state)].speed * speed; }

// Callers settle prevState_ and the blend fields first, because the events at time 0 fire from
// here and a receiver may enter yet another state. The new serial_ tells code further up the stack
// that the state changed, even if it is the same state again, and enteredFrame_ keeps LateUpdate
// from advancing it this frame.
void Animator::Enter(int state) {
    state_ = state;
    stateSec_ = 0;
    ++serial_;
    enteredFrame_ = engine().time().frameCount;
    FireEvents(0, 0, true);
}

void Animator::FireEvents(double fromSec, double toSec, bool includeFrom) {
    const AnimState& st = ctrl_->states[static_cast<std::size_t>(state_)];
    if (st.clip < 0) return;
    const AnimClip& clip = ctrl_->clips[static_cast<std::size_t>(st.clip)];
    // Time running backwards, as with a negative speed, fires no events.
    if (clip.events.empty() || toSec < fromSec) return;
    const double len = clip.lengthSec;
    const bool loop = st.loop && len > 0;
    const unsigned serial = serial_;
    // Both ends shift by the same slack, so one frame's window starts exactly where the last one
    // ended. An event at 0.5 reached at 0.499999 fires there, and the next window, open at its
    // start, leaves it out.
    double lo = includeFrom ? fromSec - kTimeEps : fromSec + kTimeEps;
    double hi = toSec + kTimeEps;
    // State time is not wrapped, so a window can span several loops. With a 1 s clip, 0.9 to 1.2
    // covers passes 0 and 1: an event at 0.95 fires in the first, one at 0.1 in the second, at
    // 1.1.
    long firstPass = loop ? static_cast<long>(std::floor(lo / len)) : 0;
    long lastPass = loop ? static_cast<long>(std::floor(hi / len)) : 0;
    lastPass = std::min(lastPass, firstPass + kMaxPassesPerFrame);
    // On entry the slack puts lo just below 0, which floors to pass -1; the clamp drops that pass.
    for (long pass = std::max(0L, firstPass); pass <= lastPass; ++pass) {
        for (const AnimEvent& e : clip.events) {
            // State time runs on after a clip that does not loop has ended, so an event placed
            // beyond the end would otherwise still fire.
            if (!loop && e.timeSec > len + kTimeEps) continue;
            double t = e.timeSec + static_cast<double>(pass) * len;
            bool inside = includeFrom ? t >= lo : t > lo;
            if (!inside || t > hi) continue;
            gameObject().SendMessage(e.op, e.arg, false);
            // The receiver may have switched states or switched us off.
            if (serial_ != serial || !IsActiveAndEnabled()) return;
        }
    }
}

// The old state keeps playing at its own speed during a blend. The blend clock follows only the
// animator's speed: at speed 2, a 0.5 s blend is over after 0.25 s.
void Animator::Advance(double dt) {
    if (prevState_ >= 0) {
        prevSec_ += dt * StateSpeed(prevState_);
        blendSec_ += dt * speed;
        if (blendSec_ >= blendDurationSec_ - kTimeEps) prevState_ = -1;
    }
    // Left unwrapped and unclamped: Sample folds it into the clip, while normalizedTime and
    // FireEvents rely on it counting whole loops.
    stateSec_ += dt * StateSpeed(state_);
}

// Conditions are joined by "and"; an empty list holds, which leaves the exit time, if there is
// one, as the only test.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        double v = params_[static_cast<std::size_t>(c.param)];
        bool ok = false;
        switch (c.op) {
            case AnimCompare::isSet: ok = v != 0; break;
            case AnimCompare::equal: ok = v == c.value; break;
            case AnimCompare::notEqual: ok = v != c.value; break;
            case AnimCompare::greater: ok = v > c.value; break;
            case AnimCompare::less: ok = v < c.value; break;
            case AnimCompare::greaterEqual: ok = v >= c.value; break;
            case AnimCompare::lessEqual: ok = v <= c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes the first transition that fits, so their order in the controller is their priority. At
// most one is taken per call.
bool Animator::CheckTransitions() {
    for (const AnimTransition& t : ctrl_->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        // A negative from matches any state. Without this test such a transition would re-enter
        // its own target for as long as its conditions hold.
        if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
        // Exit times count clip lengths: 1 is the end of the first pass, 2.5 the middle of the
        // third. A state without a clip reports 1, so an exit time up to 1 passes at once.
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime - kTimeEps) continue;
        if (!ConditionsHold(t)) continue;
        // Only the triggers of the transition taken are used up; others stay set for later. This
        // comes before Enter, so a trigger set again by an event at time 0 survives.
        for (const AnimCondition& c : t.conditions)
            if (ctrl_->params[static_cast<std::size_t>(c.param)].type == AnimParamType::trigger) params_[static_cast<std::size_t>(c.param)] = 0;
        if (t.durationSec > 0) {
            prevState_ = state_;
            prevSec_ = stateSec_;
            blendSec_ = 0;
            blendDurationSec_ = t.durationSec;
        } else {
            prevState_ = -1;
        }
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Sample() {
    // A looping 1 s clip at 2.3 s shows its pose at 0.3 s, and at exactly 1 s its first pose
    // again. Without looping, the last pose is held.
    auto clipTime = [this](int state, double sec) {
        const AnimState& st = ctrl_->states[static_cast<std::size_t>(state)];
        double len = ClipLength(state);
        if (len <= 0) return 0.0;
        if (st.loop) return std::fmod(std::max(0.0, sec), len);
        return std::clamp(sec, 0.0, len);
    };
    auto clipOf = [this](int state) { return ctrl_->states[static_cast<std::size_t>(state)].clip; };
    // A curve's step of 1 forces stepping, a negative one leaves the choice to the kind of value,
    // and 0 interpolates.
    auto stepped = [this](const AnimCurve& c, std::size_t b) { return c.step == 1 || (c.step < 0 && bindings_[b]->stepByKind); };
    const int cur = clipOf(state_);
    const unsigned serial = serial_;
    auto stillHere = [&] { return serial_ == serial && IsActiveAndEnabled(); };

    // Blending: the old state's values go to the scratch table first.
    float w = 1;
    // If the old state has no clip there is nothing to blend from: w stays 1 and the new pose is
    // written in full.
    if (prevState_ >= 0 && clipOf(prevState_) >= 0) {
        // The duration is above 0 here, as CheckTransitions sets prevState_ only for such
        // transitions. 0.05 s into a 0.2 s blend gives 0.25.
        w = static_cast<float>(std::clamp(blendSec_ / blendDurationSec_, 0.0, 1.0));
        int ci = clipOf(prevState_);
        const AnimClip& clip = ctrl_->clips[static_cast<std::size_t>(ci)];
        double t = clipTime(prevState_, prevSec_);
        for (std::size_t k = 0; k < clip.curves.size(); ++k) {
            int b = clipBindings_[static_cast<std::size_t>(ci)][k];
            if (b < 0) continue;
            auto bi = static_cast<std::size_t>(b);
            SampleCurve(clip.curves[k], t, stepped(clip.curves[k], bi), &scratch_[bi * 4]);
            scratchSet_[bi] = static_cast<unsigned char>(clip.curves[k].width);
        }
        // Values that only the old state animates hold its pose until the
        // blend ends; written first, so that the new state wins where both
        // touch the same thing by different curves.
        if (cur >= 0)
            for (int b : clipBindings_[static_cast<std::size_t>(cur)])
                if (b >= 0 && scratchSet_[static_cast<std::size_t>(b)]) scratchSet_[static_cast<std::size_t>(b)] |= 0x80;
        for (std::size_t bi = 0; bi < scratchSet_.size(); ++bi) {
            if (!scratchSet_[bi] || (scratchSet_[bi] & 0x80)) continue;
            int width = scratchSet_[bi];
            scratchSet_[bi] = 0;
            bindings_[bi]->Apply(&scratch_[bi * 4], width);
            if (!stillHere()) return;
        }
    }
    // A state without a clip writes nothing, so the targets keep what they last held.
    if (cur < 0) return;
    const AnimClip& clip = ctrl_->clips[static_cast<std::size_t>(cur)];
    double t = clipTime(state_, stateSec_);
    float v[4];
    for (std::size_t k = 0; k < clip.curves.size(); ++k) {
        int b = clipBindings_[static_cast<std::size_t>(cur)][k];
        if (b < 0) continue;
        auto bi = static_cast<std::size_t>(b);
        const AnimCurve& c = clip.curves[k];
        bool step = stepped(c, bi);
        SampleCurve(c, t, step, v);
        // An old value is waiting: 10 blending to 20 at w = 0.25 gives 12.5. Numbers the old curve
        // did not supply take the new value directly. The mask strips the "shared" bit from the
        // width.
        if (scratchSet_[bi]) {
            int width = std::min(c.width, scratchSet_[bi] & 0x7f);
            const float* old = &scratch_[bi * 4];
            // Steps switch to the new value once the blend is complete.
            for (int i = 0; i < width; ++i) v[i] = step ? (w < 1 ? old[i] : v[i]) : old[i] + (v[i] - old[i]) * w;
            scratchSet_[bi] = 0;
        }
        bindings_[bi]->Apply(v, c.width);
        if (!stillHere()) break;  // an "active" curve switched us off
    }
    std::fill(scratchSet_.begin(), scratchSet_.end(), 0);
}

// Only marks the restart; it runs on the next call that goes through Ready, LateUpdate at the
// latest.
void Animator::OnEnable() { restartPending_ = true; }

void Animator::LateUpdate() {
    if (!Ready()) return;
    const Time& clock = engine().time();
    // Pose first, then the events of the time just played, then the
    // transitions: a clip's last pose is shown in the frame that reaches
    // it, even when an event there switches the object off or a transition
    // leaves the state. A state entered during this frame (activation,
    // Play, a transition) shows its time-0 pose and starts moving next frame.
    const unsigned serial = serial_;
    // Taken before Advance, as it is the start of the event window for this frame.
    const double fromSec = stateSec_;
    bool advanced = enteredFrame_ != clock.frameCount;
    if (advanced) Advance(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    Sample();
    // An "active" curve may have switched this object off, or off and on again with a restart;
    // fromSec would then belong to a state run that is over.
    if (!IsActiveAndEnabled() || serial_ != serial) return;
    if (advanced) FireEvents(fromSec, stateSec_, false);
    if (!IsActiveAndEnabled()) return;
    if (serial_ != serial) {
        Sample();  // an event jumped to another state
        return;
    }
    // Transitions wait until a blend has finished, and triggers set meanwhile stay set. Play can
    // still cut a blend short. Sampling again shows the new state in this same frame.
    if (prevState_ < 0 && CheckTransitions() && IsActiveAndEnabled()) Sample();
    if (IsActiveAndEnabled() && Moving()) engine().RequestFrame();
}

// Tells whether the picture or state can still change with no call from outside; LateUpdate
// requests another frame only then.
bool Animator::Moving() const {
    if (!ctrl_ || state_ < 0) return false;
    if (prevState_ >= 0) return true;  // blending
    if (StateSpeed(state_) == 0) return false;
    const AnimState& st = ctrl_->states[static_cast<std::size_t>(state_)];
    const double len = ClipLength(state_);
    if (len > 0 && (st.loop || stateSec_ < len)) return true;
    // A transition that waits only for its exit time fires by itself.
    const double at = len > 0 ? stateSec_ / len : 1;
    for (const AnimTransition& t : ctrl_->transitions) {
        if (t.from >= 0 && t.from != state_) continue;
        if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
        if (t.exitTime >= 0 && at < t.exitTime - kTimeEps && ConditionsHold(t)) return true;
    }
    return false;
}

// ------------------------------------------------------------ parameters

int Animator::ParamIndex(const std::string& name, AnimParamType type, const char* op) {
    // Ready comes before the lookup so that a pending restart cannot overwrite the value about to
    // be set.
    if (!Ready()) return -1;
    int i = ctrl_->FindParam(name);
    // The type must match exactly: SetInteger on a float parameter warns and changes nothing.
    if (i >= 0 && ctrl_->params[static_cast<std::size_t>(i)].type == type) return i;
    // Indexed by the enum's value, so the order must follow AnimParamType.
    static const char* typeNames[] = {"trigger", "bool", "int", "float"};
    LogWarning("Animator on \"" + gameObject().Path() + "\": " + op + ": no " + typeNames[static_cast<int>(type)] + " parameter \"" + name +
               "\"");
    return -1;
}

// Stays set until a transition that tests it is taken, ResetTrigger clears it or a restart
// restores the default.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimParamType::trigger, "SetTrigger"); i >= 0) params_[static_cast<std::size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimParamType::trigger, "ResetTrigger"); i >= 0) params_[static_cast<std::size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(name, AnimParamType::boolean, "SetBool"); i >= 0) params_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}
// A missing or wrongly typed parameter warns and reads as false; the other getters return 0.
bool Animator::GetBool(const std::string& name) {
    int i = ParamIndex(name, AnimParamType::boolean, "GetBool");
    return i >= 0 && params_[static_cast<std::size_t>(i)] != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParamIndex(name, AnimParamType::integer, "SetInteger"); i >= 0) params_[static_cast<std::size_t>(i)] = value;
}
int Animator::GetInteger(const std::string& name) {
    int i = ParamIndex(name, AnimParamType::integer, "GetInteger");
    return i >= 0 ? static_cast<int>(params_[static_cast<std::size_t>(i)]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(name, AnimParamType::floating, "SetFloat"); i >= 0) params_[static_cast<std::size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& name) {
    int i = ParamIndex(name, AnimParamType::floating, "GetFloat");
    return i >= 0 ? static_cast<float>(params_[static_cast<std::size_t>(i)]) : 0.0f;
}

// ------------------------------------------------------------ states

void Animator::Play(const std::string& stateName) {
    // On a freshly enabled animator this first enters the default state, whose events at time 0
    // fire before the jump.
    if (!Ready()) return;
    int s = ctrl_->FindState(stateName);
    if (s < 0) {
        LogWarning("Animator on \"" + gameObject().Path() + "\": Play: no state \"" + stateName + "\"");
        return;
    }
    // Cuts without a blend. Naming the current state starts it again from 0.
    prevState_ = -1;
    Enter(s);
}

std::string Animator::currentStateName() { return Ready() ? ctrl_->states[static_cast<std::size_t>(state_)].name : std::string(); }

// Playing time rather than clip time: a 2 s clip at speed 0.5 gives 4. At speed 0 the plain clip
// length is returned, which avoids dividing by 0.
double Animator::currentStateLength() {
    if (!Ready()) return 0;
    double len = ClipLength(state_);
    double s = std::abs(StateSpeed(state_));
    return s > 0 ? len / s : len;
}

// Counts loops: 2.25 is a quarter into the third pass. A state with no clip reads as finished.
double Animator::normalizedTime() {
    if (!Ready()) return 0;
    double len = ClipLength(state_);
    return len > 0 ? stateSec_ / len : 1.0;
}

bool Animator::IsInTransition() { return Ready() && prevState_ >= 0; }

// SetBool, SetInteger and SetFloat are not listed, so the table does not offer them by name.
TypeInfo Animator::Table() {
    return MakeType<Animator>(
        "Animator", Field("controller", &Animator::controller), Field("controllerData", &Animator::controllerData),
        Field("speed", &Animator::speed), Field("unscaledTime", &Animator::unscaledTime), Op("SetTrigger", &Animator::SetTrigger),
        Op("ResetTrigger", &Animator::ResetTrigger), Op("SetBoolTrue", &Animator::SetBoolTrue),
        Op("SetBoolFalse", &Animator::SetBoolFalse), Op("Play", &Animator::Play));
}

}  // namespace tidy
