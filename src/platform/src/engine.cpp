#include "engine_state.h"

#include "internal/json.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "tidy/ads/networks.h"
#include "tidy/animator.h"
#include "tidy/audio.h"
#include "tidy/button.h"
#include "tidy/device.h"
#include "tidy/draggable.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/particles.h"
#include "tidy/physics.h"
#include "tidy/render.h"
#include "tidy/resources.h"
#include "tidy/scroll.h"
#include "tidy/settings.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy {

// Whatever the engine keeps lives in EngineState: a field of any kind added
// to the Engine class itself (public, private, an array, a bit-field) makes
// it larger than its one pointer and stops the build here.
static_assert(sizeof(Engine) == sizeof(std::unique_ptr<EngineState>) && !std::is_polymorphic_v<Engine>,
              "Engine keeps no data but its state pointer: put it in EngineState (engine_state.h)");

namespace {
void ReadProjectFile(Engine& engine) {
    // Project-wide layers, when the game ships them.
    std::string project = engine.resources().FilePath("project.json");
    std::error_code ec;
    if (!std::filesystem::exists(project, ec)) return;
    auto doc = ReadJsonFile(project);
    if (!doc) {
        LogWarning(doc.error + "; default layers used");
        return;
    }
    const auto& j = *doc.value;
    auto names = [&](const char* key, std::vector<std::string>& out) {
        if (!j.is_object() || !j.contains(key)) return false;
        const auto& list = j[key];
        if (!list.is_array()) {
            LogWarning(project + ": \"" + key + "\" must be an array of names; default layers used");
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].is_string()) out.push_back(list[i].get<std::string>());
            else LogWarning(project + ": " + key + "[" + std::to_string(i) + "]: expected a name, found " + detail::ShortJson(list[i]) + "; left out");
        }
        return true;
    };
    if (std::vector<std::string> n; names("sortingLayers", n)) engine.SetSortingLayers(std::move(n));
    if (std::vector<std::string> n; names("physicsLayers", n)) engine.SetPhysicsLayers(std::move(n));
}
}  // namespace

EngineState::EngineState(Engine& owner, EngineConfig configGiven) : engine(owner), config(std::move(configGiven)) {
    if (config.headless) {
        config.width = 1920;
        config.height = 1080;
    }
    draw = config.draw;
    skipUnchanged = !config.headless;
    std::uint64_t seed = config.seed;
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    rng.seed(seed);
}

Engine::Engine(EngineConfig config) : state_(std::make_unique<EngineState>(*this, std::move(config))) {
    // The services are made once the state exists: they may ask the engine
    // for its settings as they start.
    EngineState& s = *state_;
    s.resources = std::make_unique<Resources>(*this);
    s.settings = std::make_unique<Settings>(*this);
    s.device = std::make_unique<Device>(*this);
    s.renderer = std::make_unique<Renderer>(*this);
    s.input = std::make_unique<Input>(*this);
    s.physics = std::make_unique<Physics2D>(*this);
    s.audio = std::make_unique<AudioSystem>(*this);

    // The engine's own component types: every one, in this one list.
    RegisterTypes<Camera, SpriteRenderer, Canvas, RectTransform, CanvasGroup, Graphic, Image, Text, Mask,
                  GridLayoutGroup, ParticleSystem, Collider2D, BoxCollider2D, CircleCollider2D, Button, ScrollRect,
                  AudioSource, Animator, Draggable, ads::AdNetworks>();

    ReadProjectFile(*this);
}


Engine::~Engine() {
    EngineState& s = *state_;
    // Sequences first: their frames may hold handles into objects.
    s.coroutines.clear();
    s.invokes.clear();
    s.coroutinesByOwner.Clear();
    s.invokesByOwner.Clear();
    for (GameObject* r : std::vector<GameObject*>(s.roots)) s.DestroyNow(r);
    s.objects.clear();
    s.services.Clear();  // after the objects: their last calls may still reach a service
    s.audio.reset();
    s.physics.reset();
    s.input.reset();
    s.renderer.reset();
}

// ----------------------------------------------------------- plain access

const EngineConfig& Engine::config() const { return state_->config; }
bool Engine::headless() const { return state_->config.headless; }
Resources& Engine::resources() { return *state_->resources; }
Settings& Engine::settings() { return *state_->settings; }
Input& Engine::input() { return *state_->input; }
Physics2D& Engine::physics() { return *state_->physics; }
Renderer& Engine::renderer() { return *state_->renderer; }
AudioSystem& Engine::audio() { return *state_->audio; }
Device& Engine::device() { return *state_->device; }
Services& Engine::services() { return state_->services; }
const Services& Engine::services() const { return state_->services; }
std::string Engine::LookUpText(const std::string& given) const {
    return state_->textLookup ? state_->textLookup(given) : given;
}
std::uint64_t Engine::textLookupVersion() const { return state_->textLookupVersion; }
const std::vector<const TypeInfo*>& Engine::types() const { return state_->typeList; }
const std::vector<std::string>& Engine::sortingLayers() const { return state_->sortingLayers; }
const std::vector<GameObject*>& Engine::roots() const { return state_->roots; }
ObjectTable& Engine::table() { return state_->table; }
const ObjectTable& Engine::table() const { return state_->table; }
const std::string& Engine::sceneName() const { return state_->sceneName; }
const Time& Engine::time() const { return state_->time; }
void Engine::SetTimeScale(float scale) { state_->time.timeScale = scale; }
void Engine::SetGameClockRunning(bool running) { state_->time.gameClockRunning = running; }
double Engine::Now(Clock clock) const { return state_->Now(clock); }
void Engine::Step(double deltaSec) { state_->Step(deltaSec); }
void Engine::StepFixed() { state_->Step(state_->config.fixedDeltaSec); }
bool Engine::quitRequested() const { return state_->quitRequested; }
void Engine::RequestQuit() { state_->quitRequested = true; }
void Engine::SetStopFlag(const std::atomic<bool>* flag) { state_->stopFlag = flag; }
bool Engine::drawing() const { return state_->draw; }
void Engine::SetDrawing(bool on) { state_->draw = on; }
void Engine::SetSkipUnchangedFrames(bool on) { state_->skipUnchanged = on; }
bool Engine::skipUnchangedFrames() const { return state_->skipUnchanged; }
bool Engine::lastFrameDrawn() const { return state_->lastFrameDrawn; }
void Engine::RequestFrame() { state_->frameRequested = true; }
std::mt19937_64& Engine::rng() { return state_->rng; }
int Engine::currentSceneId() const { return state_->sceneId; }
std::uint64_t Engine::structureVersion() const { return state_->structureVersion; }
void Engine::NoteStructureChanged() { state_->NoteStructureChanged(); }

// ------------------------------------------------------------ types, layers

bool Engine::RegisterType(const TypeInfo& type) {
    auto it = state_->typeMap.find(type.name);
    if (it != state_->typeMap.end()) {
        if (it->second == &type) return true;
        // Two classes under one name: scene files could name only one of
        // them, and which one would depend on the order of the lists.
        LogError("A second component type named \"" + type.name + "\" is refused; the first one stays");
        return false;
    }
    state_->typeMap[type.name] = &type;
    state_->typeList.push_back(&type);
    return true;
}

const TypeInfo* Engine::FindType(std::string_view name) const {
    auto it = state_->typeMap.find(name);
    return it == state_->typeMap.end() ? nullptr : it->second;
}

void Engine::SetPhysicsLayers(std::vector<std::string> names) {
    if (names.empty() || names.front() != "Default") names.insert(names.begin(), "Default");
    if (names.size() > static_cast<std::size_t>(kMaxPhysicsLayers)) {
        LogWarning("more than " + std::to_string(kMaxPhysicsLayers) + " physics layers; \"" +
                   names[static_cast<std::size_t>(kMaxPhysicsLayers)] + "\" and after are left out");
        names.resize(static_cast<std::size_t>(kMaxPhysicsLayers));
    }
    state_->physicsLayers = std::move(names);
}

int Engine::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < state_->physicsLayers.size(); ++i)
        if (state_->physicsLayers[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::LayerName(int index) const {
    if (index < 0 || index >= static_cast<int>(state_->physicsLayers.size())) return state_->physicsLayers.front();
    return state_->physicsLayers[static_cast<std::size_t>(index)];
}

void Engine::SetSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    state_->sortingLayers = std::move(names);
}

int Engine::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < state_->sortingLayers.size(); ++i)
        if (state_->sortingLayers[i] == name) return static_cast<int>(i);
    return -1;
}

// ----------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name) { return state_->CreateObject(std::move(name)); }

GameObject* EngineState::CreateObject(std::string name) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(engine, std::move(name)));
    GameObject* raw = obj.get();
    raw->id_ = table.Acquire(raw);
    raw->sceneId_ = sceneId;
    raw->ownerSlot_ = objects.size();
    objects.push_back(std::move(obj));
    NoteStructureChanged();
    roots.push_back(raw);
    byName[raw->name()].insert(raw);
    return raw;
}

namespace {
void EraseName(std::unordered_map<std::string, std::unordered_set<GameObject*>>& byName, const std::string& name,
               GameObject* obj) {
    auto it = byName.find(name);
    if (it == byName.end()) return;
    it->second.erase(obj);
    if (it->second.empty()) byName.erase(it);
}
}  // namespace

void EngineState::ObjectRenamed(GameObject& obj, const std::string& oldName) {
    EraseName(byName, oldName, &obj);
    byName[obj.name()].insert(&obj);
}

void EngineState::Reparent(GameObject& obj, GameObject* newParent) {
    NoteStructureChanged();
    auto& oldList = obj.parent_ ? obj.parent_->children_ : roots;
    oldList.erase(std::find(oldList.begin(), oldList.end(), &obj));
    obj.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&obj);
    } else {
        roots.push_back(&obj);
    }
}

void EngineState::ComponentAdded(Component& c) {
    NoteStructureChanged();
    if (suspendAwake > 0) {
        suspendedAwake.emplace_back(&c);
        return;
    }
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;  // wakes when first activated
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_) c.OnEnable();
    }
    if (!c.started_ && c.enabled_) pendingStart.emplace_back(&c);
}

void EngineState::ObjectActivated(GameObject& obj) {
    std::vector<Handle<Component>> comps;
    for (auto& c : obj.components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c) continue;
        if (!c->awoken_) {
            ComponentAdded(*c);
        } else if (c->enabled_) {
            c->OnEnable();
            if (!c->started_) pendingStart.emplace_back(c);
        }
    }
}

void Engine::Destroy(GameObject* obj) { state_->MarkDestroyed(obj); }

void EngineState::MarkDestroyed(GameObject* obj) {
    if (!obj || obj->destroyPending_) return;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    pendingDestroy.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (c) state_->pendingComponentDestroy.emplace_back(c);
}

void EngineState::DestroyNow(GameObject* obj) {
    std::vector<std::unique_ptr<GameObject>> gone;
    DestroyTree(obj, gone);
    auto& list = obj->parent_ ? obj->parent_->children_ : roots;
    list.erase(std::find(list.begin(), list.end(), obj));
}

// Ends obj and its subtree and moves their storage to gone, but leaves obj
// in its parent's list (the caller takes it out): destroying many objects
// then costs in proportion to their number, not to it squared.
void EngineState::DestroyTree(GameObject* obj, std::vector<std::unique_ptr<GameObject>>& gone) {
    // Children first, so OnDestroy sees a parent that still exists.
    for (GameObject* ch : std::vector<GameObject*>(obj->children_)) DestroyTree(ch, gone);
    obj->children_.clear();
    for (auto& c : obj->components_) {
        if (c->awoken_) c->OnDestroy();
    }
    for (auto& c : obj->components_) {
        StopCoroutines(*c, {}, true);
        CancelInvokes(*c, {}, true);
        table.Release(c->id_);
    }
    table.Release(obj->id_);
    EraseName(byName, obj->name_, obj);
    NoteStructureChanged();
    const std::size_t slot = obj->ownerSlot_;
    assert(slot < objects.size() && objects[slot].get() == obj);
    gone.push_back(std::move(objects[slot]));
    if (slot + 1 != objects.size()) {
        objects[slot] = std::move(objects.back());
        objects[slot]->ownerSlot_ = slot;
    }
    objects.pop_back();
}

void EngineState::ApplyDestruction() {
    while (!pendingComponentDestroy.empty()) {
        auto list = std::move(pendingComponentDestroy);
        pendingComponentDestroy.clear();
        for (const Handle<Component>& h : list) {
            // The component may have gone with its object already.
            Component* c = h.Get();
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (c->awoken_) c->OnDestroy();
            StopCoroutines(*c, {}, true);
            CancelInvokes(*c, {}, true);
            table.Release(c->id_);
            NoteStructureChanged();
            auto it = std::find_if(o.components_.begin(), o.components_.end(), [c](const auto& p) { return p.get() == c; });
            o.components_.erase(it);
        }
    }
    while (!pendingDestroy.empty()) {
        auto list = std::move(pendingDestroy);
        pendingDestroy.clear();
        std::vector<Handle<GameObject>> handles(list.begin(), list.end());
        // The storage of every destroyed object is kept until the lists
        // that named them are swept, so that no address is reused meanwhile.
        std::vector<std::unique_ptr<GameObject>> gone;
        std::vector<Handle<GameObject>> parents;
        bool fromRoots = false;
        for (auto& h : handles) {
            GameObject* o = h.Get();
            if (!o) continue;
            if (o->parent_) parents.emplace_back(o->parent_);
            else fromRoots = true;
            DestroyTree(o, gone);
        }
        std::unordered_set<const GameObject*> ended;
        for (const auto& o : gone) ended.insert(o.get());
        auto isEnded = [&ended](GameObject* o) { return ended.count(o) != 0; };
        if (fromRoots) std::erase_if(roots, isEnded);
        for (auto& h : parents)
            if (GameObject* p = h.Get()) std::erase_if(p->children_, isEnded);
    }
}

namespace {
bool MatchesPath(const GameObject* o, std::string_view path) {
    // Compares the object's path suffix with path, name by name from the end.
    const GameObject* cur = o;
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        cur = cur->parent();
    }
}

// Found by Find: the object and every one above it active and not being destroyed.
bool Findable(const GameObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf() || o->destroyed()) return false;
    return true;
}

// Whether a comes before b in depth-first pre-order over the roots.
bool InHierarchyBefore(const GameObject* a, const GameObject* b, const std::vector<GameObject*>& roots) {
    std::vector<const GameObject*> upA, upB;
    for (const GameObject* p = a; p; p = p->parent()) upA.push_back(p);
    for (const GameObject* p = b; p; p = p->parent()) upB.push_back(p);
    auto ia = upA.rbegin(), ib = upB.rbegin();
    const GameObject* parent = nullptr;
    while (ia != upA.rend() && ib != upB.rend() && *ia == *ib) parent = *ia++, ++ib;
    if (ia == upA.rend()) return true;  // a is b or above it
    if (ib == upB.rend()) return false;
    const auto& siblings = parent ? parent->children() : roots;
    for (const GameObject* s : siblings) {
        if (s == *ia) return true;
        if (s == *ib) return false;
    }
    return false;
}
}  // namespace

GameObject* Engine::Find(std::string_view nameOrPath) const {
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.rfind('/');
    const bool isPath = slash != std::string_view::npos;
    const std::string last(isPath ? nameOrPath.substr(slash + 1) : nameOrPath);
    // The first match in hierarchy order among the objects of the last name.
    GameObject* best = nullptr;
    auto named = state_->byName.find(last);
    if (named == state_->byName.end()) return nullptr;
    // Many of one name (the parts of many copies of one template): one walk
    // over the hierarchy is then cheaper than ordering them.
    constexpr std::size_t kMaxOrdered = 32;
    if (named->second.size() > kMaxOrdered) {
        std::vector<const GameObject*> stack(state_->roots.rbegin(), state_->roots.rend());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf() || o->destroyed()) continue;
            if (o->name() == last && (!isPath || MatchesPath(o, nameOrPath)) && (!rooted || o->Path() == nameOrPath))
                return const_cast<GameObject*>(o);
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
        }
        return nullptr;
    }
    for (GameObject* o : named->second) {
        if (!Findable(o) || (isPath && !MatchesPath(o, nameOrPath)) || (rooted && o->Path() != nameOrPath)) continue;
        if (!best || InHierarchyBefore(o, best, state_->roots)) best = o;
    }
    return best;
}

std::vector<GameObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    state_->Collect(out, includeInactive);
    return out;
}

void EngineState::Collect(std::vector<GameObject*>& out, bool includeInactive) const {
    // Depth first in hierarchy order, without recursion.
    std::vector<GameObject*>& stack = walkStack;
    stack.assign(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeSelf_) continue;
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : AllObjects(false))
        if (o->tag() == tag && !o->destroyed()) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : AllObjects(false))
        if (o->tag() == tag && !o->destroyed()) out.push_back(o);
    return out;
}

// ------------------------------------------------------- sequences, invokes

std::uint64_t EngineState::ScheduleCoroutine(Component& owner, Task task, std::string name) {
    auto rec = std::make_unique<CoroutineRecord>();
    rec->owner = Handle<Component>(&owner);
    rec->name = std::move(name);
    rec->serial = ++lastCoroutineSerial;
    rec->task = std::move(task);
    CoroutineRecord* raw = rec.get();
    coroutinesByOwner.Add(raw->owner.RawId(), raw->name, raw);
    coroutines.push_back(std::move(rec));
    // The first step runs now, inside the start.
    const std::uint64_t serial = raw->serial;
    raw->task.Resume();
    if (raw->task.Done()) {
        raw->finished = true;
        return serial;
    }
    const WaitRequest& w = raw->task.Wait();
    raw->resumeAt = Now(w.clock) + w.seconds;
    raw->readyFrame = time.frameCount + 1;
    return serial;
}

namespace {
// The owner's live record with this serial, or nullptr. An owner has few
// records at a time, so a walk over its own is enough.
template <class Index, class Rec>
Rec* FindBySerial(const Index& index, const Component& owner, std::uint64_t serial) {
    if (serial == 0) return nullptr;
    if (const auto* mine = index.Of(owner.id()))
        for (const auto& [_, records] : *mine)
            for (Rec* r : records)
                if (r->serial == serial) return r->finished ? nullptr : r;
    return nullptr;
}
}  // namespace

void EngineState::StopCoroutine(const Component& owner, std::uint64_t serial) {
    CoroutineRecord* r = FindBySerial<detail::OwnerIndex<CoroutineRecord>, CoroutineRecord>(coroutinesByOwner, owner, serial);
    if (!r) return;
    // As when stopped by name: out of the index first, since resetting the
    // task runs its frame's destructors.
    coroutinesByOwner.Remove(owner.id(), r->name, r);
    r->finished = true;
    r->task.Reset();
}

bool EngineState::CoroutineRunning(const Component& owner, std::uint64_t serial) const {
    return FindBySerial<detail::OwnerIndex<CoroutineRecord>, CoroutineRecord>(coroutinesByOwner, owner, serial) != nullptr;
}

void EngineState::StopCoroutines(const Component& owner, std::string_view name, bool all) {
    // Only the matching records are visited, and each leaves the index at
    // once, so a sequence stopped and started every frame does not pile up.
    // Resetting a task runs its frame's destructors, which may start or stop
    // sequences: the records to end are taken out first.
    std::vector<CoroutineRecord*> ending;
    if (all) {
        if (const auto* mine = coroutinesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) ending.insert(ending.end(), records.begin(), records.end());
    } else if (const auto* named = coroutinesByOwner.Of(owner.id(), name)) {
        ending = *named;
    }
    for (CoroutineRecord* r : ending) coroutinesByOwner.Remove(owner.id(), r->name, r);
    for (CoroutineRecord* r : ending) {
        if (r->finished) continue;
        r->finished = true;
        r->task.Reset();
    }
}

int EngineState::CountCoroutines(const Component& owner, std::string_view name) const {
    int n = 0;
    auto count = [&n](const std::vector<CoroutineRecord*>& records) {
        for (const CoroutineRecord* r : records) n += r->finished ? 0 : 1;
    };
    if (name.empty()) {
        if (const auto* mine = coroutinesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) count(records);
    } else if (const auto* named = coroutinesByOwner.Of(owner.id(), name)) {
        count(*named);
    }
    return n;
}

std::size_t Engine::liveCoroutines() const {
    std::size_t n = 0;
    for (const auto& r : state_->coroutines)
        if (!r->finished) ++n;
    return n;
}

void EngineState::ResumeRecord(std::size_t index) {
    CoroutineRecord* r = coroutines[index].get();
    Component* owner = r->owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
        // Owner gone or switched off: the sequence ends, as on deactivation.
        r->finished = true;
        r->task.Reset();
        return;
    }
    r->task.Resume();
    // The record may have been stopped from inside its own step.
    r = coroutines[index].get();
    if (r->finished) return;
    if (r->task.Done()) {
        r->finished = true;
        r->task.Reset();
        return;
    }
    const WaitRequest& w = r->task.Wait();
    r->resumeAt = Now(w.clock) + w.seconds;
    r->readyFrame = time.frameCount + 1;
}

void EngineState::RunSequences(WaitKind phase) {
    // Sequences started during this pass wait for their own condition; only
    // records that existed when the pass began are considered.
    std::size_t count = coroutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        CoroutineRecord* r = coroutines[i].get();
        if (r->finished) continue;
        const WaitRequest& wait = r->task.Wait();
        const WaitKind k = wait.kind;
        bool due = false;
        if (phase == WaitKind::endOfFrame) {
            due = k == WaitKind::endOfFrame;
        } else if (k == WaitKind::seconds) {
            due = Now(wait.clock) >= r->resumeAt - 1e-9;
        } else if (k == WaitKind::nextFrame) {
            due = time.frameCount >= r->readyFrame;
        } else if (k == WaitKind::endOfFrame) {
            due = false;
        }
        if (due) ResumeRecord(i);
    }
    if (phase == WaitKind::endOfFrame) {
        std::erase_if(coroutines, [this](const auto& r) {
            if (!r->finished) return false;
            coroutinesByOwner.Remove(r->owner.RawId(), r->name, r.get());
            return true;
        });
    }
}

void EngineState::ScheduleInvoke(Component& owner, std::string op, double delaySec, double repeatSec, Clock clock) {
    if (!owner.Type().FindOp(op)) {
        LogError("Invoke: no operation \"" + op + "\" on " + owner.Type().name + " of \"" + owner.gameObject().Path() + "\"");
        return;
    }
    auto rec = std::make_unique<InvokeRecord>();
    rec->owner = Handle<Component>(&owner);
    rec->op = std::move(op);
    rec->clock = clock;
    rec->dueAt = Now(clock) + std::max(0.0, delaySec);
    rec->repeatSec = repeatSec;
    invokesByOwner.Add(rec->owner.RawId(), rec->op, rec.get());
    invokes.push_back(std::move(rec));
}

void EngineState::CancelInvokes(const Component& owner, std::string_view op, bool all) {
    auto cancel = [](const std::vector<InvokeRecord*>& records) {
        for (InvokeRecord* r : records) r->cancelled = true;
    };
    if (all) {
        if (const auto* mine = invokesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) cancel(records);
    } else if (const auto* named = invokesByOwner.Of(owner.id(), op)) {
        cancel(*named);
    }
}

bool EngineState::HasInvokes(const Component& owner, std::string_view op, bool all) const {
    auto any = [](const std::vector<InvokeRecord*>& records) {
        return std::any_of(records.begin(), records.end(), [](const InvokeRecord* r) { return !r->cancelled; });
    };
    if (all) {
        if (const auto* mine = invokesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine)
                if (any(records)) return true;
        return false;
    }
    const auto* named = invokesByOwner.Of(owner.id(), op);
    return named && any(*named);
}

void EngineState::RunInvokes() {
    std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        InvokeRecord* r = invokes[i].get();
        if (r->cancelled) continue;
        Component* c = r->owner.Get();
        if (!c) {
            r->cancelled = true;
            continue;
        }
        if (Now(r->clock) < r->dueAt - 1e-9) continue;
        if (r->repeatSec > 0) {
            r->dueAt += r->repeatSec;
        } else {
            r->cancelled = true;
        }
        if (!c->IsActiveAndEnabled()) continue;  // skipped while switched off
        if (const OpInfo* info = c->Type().FindOp(r->op)) info->invoke(*c, Value{});
    }
    std::erase_if(invokes, [this](const auto& r) {
        if (!r->cancelled) return false;
        invokesByOwner.Remove(r->owner.RawId(), r->op, r.get());
        return true;
    });
}

// --------------------------------------------------------------- the frame

void EngineState::RunStarts() {
    while (!pendingStart.empty()) {
        auto list = std::move(pendingStart);
        pendingStart.clear();
        for (auto& h : list) {
            Component* c = h.Get();
            if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            ++startsDone;
            c->Start();
        }
    }
}

void EngineState::Step(double deltaSec) {
    time.unscaledDeltaTime = static_cast<float>(deltaSec);
    time.deltaTime = static_cast<float>(deltaSec * time.timeScale);
    time.unscaledTime += deltaSec;
    time.time += deltaSec * time.timeScale;
    time.gameDeltaTime = time.gameClockRunning ? time.deltaTime : 0.0f;
    if (time.gameClockRunning) time.gameTime += deltaSec * time.timeScale;
    ++time.frameCount;
    frameRequested = false;
    lastFrameDrawn = false;

    input->BeginFrame();
    if (settings->TakeOutsideChange()) ForEachAwoken([](Component& c) { c.OnSettingsChangedOutside(); });
    RunStarts();

    // Each list holds the started, enabled components on active objects whose
    // class has the hook, in hierarchy order. It is built again only when
    // the hierarchy changed or a component started since, so a quiet frame
    // visits only components that have something to do. Handles, because a
    // hook may destroy or add components.
    auto runHook = [this](HookList& list, bool TypeInfo::*has, auto hook) {
        if (list.structure != structureVersion || list.starts != startsDone) {
            list.structure = structureVersion;
            list.starts = startsDone;
            hookObjects.clear();
            Collect(hookObjects, false);
            list.components.clear();
            for (GameObject* o : hookObjects)
                for (auto& c : o->components_)
                    if (c->started_ && c->enabled_ && c->Type().*has) list.components.emplace_back(c.get());
        }
        for (auto& h : list.components)
            if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) hook(*c);
    };
    runHook(updateList, &TypeInfo::updates, [](Component& c) { c.Update(); });
    RunInvokes();
    RunSequences(WaitKind::seconds);
    runHook(lateUpdateList, &TypeInfo::lateUpdates, [](Component& c) { c.LateUpdate(); });
    audio->Update();
    if (textLookupVersion > 0) LookUpTexts();

    bool shot = !screenshotRequests.empty();
    if (shot || (draw && !skipUnchanged)) {
        renderer->Render();
        lastFrameDrawn = true;
    } else if (draw) {
        lastFrameDrawn = renderer->RenderIfChanged();
    }
    for (const auto& [path, done] : screenshotRequests) {
        bool ok = renderer->SaveScreenshot(path);
        if (done) done(ok);
    }
    screenshotRequests.clear();
    if (lastFrameDrawn) renderer->Present();

    RunSequences(WaitKind::endOfFrame);
    ApplyDestruction();

    if (pendingAsync && --asyncFramesLeft <= 0) {
        pendingAsync->progress = 0.9f;
        if (pendingAsync->allowSceneActivation) {
            pendingAsync->progress = 1.0f;
            pendingAsync->isDone = true;
            pendingAsync.reset();
            pendingScene = std::move(pendingAsyncScene);
        }
    }
    if (!pendingScene.empty()) engine.LoadSceneNow(std::exchange(pendingScene, {}));
    if (stopFlag && stopFlag->load()) quitRequested = true;
}

bool Engine::FrameWanted() const {
    const EngineState& s = *state_;
    if (s.frameRequested || s.lastFrameDrawn || !s.pendingStart.empty() || !s.pendingScene.empty() || s.pendingAsync ||
        !s.screenshotRequests.empty() || s.input->HasPendingInput() || s.input->heldCount() > 0)
        return true;
    return std::any_of(s.coroutines.begin(), s.coroutines.end(), [](const auto& r) {
        if (r->finished) return false;
        const WaitKind k = r->task.Wait().kind;
        return k == WaitKind::nextFrame || k == WaitKind::endOfFrame;
    });
}

double Engine::SecondsUntilDue() const {
    if (FrameWanted()) return 0;
    const EngineState& s = *state_;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Both clocks run at the time scale; the game clock only while it runs.
    double dueIn = kNever;  // scaled seconds
    auto due = [&](Clock clock, double at) {
        if (clock == Clock::game && !s.time.gameClockRunning) return;
        dueIn = std::min(dueIn, at - s.Now(clock));
    };
    for (const auto& r : s.invokes)
        if (!r->cancelled) due(r->clock, r->dueAt);
    for (const auto& r : s.coroutines)
        if (!r->finished && r->task.Wait().kind == WaitKind::seconds) due(r->task.Wait().clock, r->resumeAt);
    if (dueIn == kNever || !(s.time.timeScale > 0)) return kNever;
    return std::max(0.0, dueIn / s.time.timeScale);
}

void Engine::AdvanceIdle(double deltaSec) {
    if (!(deltaSec > 0)) return;
    Time& t = state_->time;
    t.unscaledTime += deltaSec;
    t.time += deltaSec * t.timeScale;
    if (t.gameClockRunning) t.gameTime += deltaSec * t.timeScale;
}

void Engine::SetTextLookup(TextLookup lookup) {
    state_->textLookup = std::move(lookup);
    ++state_->textLookupVersion;
}

void EngineState::LookUpTexts() {
    // The hook loop rebuilds hookObjects before each use, so it can be reused here.
    hookObjects.clear();
    Collect(hookObjects, false);
    for (GameObject* o : hookObjects)
        for (auto& c : o->components_)
            if (c->Type().IsA(Text::StaticType())) static_cast<Text&>(*c).ApplyTextLookup();
}

void Engine::RunFor(double seconds) {
    double end = state_->time.unscaledTime + seconds - 1e-9;
    while (state_->time.unscaledTime < end && !state_->quitRequested) StepFixed();
}

void Engine::RequestScreenshot(std::string path, std::function<void(bool ok)> done) {
    state_->screenshotRequests.emplace_back(std::move(path), std::move(done));
}

void EngineState::ForEachAwoken(const std::function<void(Component&)>& notify) {
    std::vector<GameObject*> all;
    Collect(all, true);
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (c->awoken_) notify(*c);
}

void Engine::NotifyPause(bool paused) {
    state_->ForEachAwoken([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyQuit() {
    state_->ForEachAwoken([](Component& c) { c.OnApplicationQuit(); });
    state_->settings->Save();
}

// Both ranges turn the generator's numbers into values exactly as GCC's
// standard library distributions do, but written out: the distributions are
// not the same in every standard library, and a seed must replay the same
// game in every build (the browser's uses another library).
int Engine::RandomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    __extension__ using Wide = unsigned __int128;
    const auto range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply and keep the high half; the rare low halves that would make
    // some values likelier than others are drawn again.
    Wide product = static_cast<Wide>(state_->rng()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(state_->rng()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
}

float Engine::RandomRange(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // One draw scaled to [0, 1); rounding may reach 1, which is kept below it.
    float unit = static_cast<float>(state_->rng()) / 18446744073709551616.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (maxInclusive - minInclusive) + minInclusive;
}

// ------------------------------------------------------------------ scenes

void Engine::LoadScene(std::string_view name) { state_->pendingScene = std::string(name); }

std::shared_ptr<LoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    state_->pendingAsync = std::make_shared<LoadOperation>();
    state_->asyncFramesLeft = 3;
    auto op = state_->pendingAsync;
    // The build itself happens once the operation completes and may activate.
    state_->pendingAsyncScene = std::string(name);
    return op;
}

void Engine::OnSceneLoaded(std::function<void(const std::string&)> listener) {
    state_->sceneLoadedListeners.push_back(std::move(listener));
}

bool Engine::LoadSceneNow(std::string_view name) {
    // Read the file first: a missing or malformed scene leaves the current
    // one standing rather than an empty world.
    const std::string relative = "scenes/" + std::string(name) + ".json";
    std::string file = state_->resources->FilePath(relative);
    if (file.empty()) {
        LogError("Scene \"" + std::string(name) + "\" could not be loaded: " + AssetPathProblem(relative));
        return false;
    }
    auto doc = ReadJsonFile(file);
    if (!doc) {
        LogError("Scene \"" + std::string(name) + "\" could not be loaded: " + doc.error);
        return false;
    }
    // Everything not marked to survive goes now, before the new scene wakes.
    for (GameObject* r : std::vector<GameObject*>(state_->roots))
        if (!r->survivesLoads()) Destroy(r);
    state_->ApplyDestruction();
    state_->renderer->SceneLeft();
    ++state_->sceneId;
    state_->sceneName = std::string(name);
    BuildObjects(*this, *doc.value, file, nullptr);
    for (auto& l : std::vector(state_->sceneLoadedListeners)) l(state_->sceneName);
    return true;
}

}  // namespace tidy
