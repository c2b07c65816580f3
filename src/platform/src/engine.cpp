#include "tidy/engine.h"

#include "internal/json.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <unordered_set>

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

struct Engine::CoroutineRecord {
    Handle<Component> owner;
    std::string name;
    std::uint64_t serial = 0;
    Task task;
    double resumeAt = 0;            // for seconds waits
    std::int64_t readyFrame = 0;    // for next-frame waits
    bool finished = false;
};

struct Engine::InvokeRecord {
    Handle<Component> owner;
    std::string op;
    double dueAt = 0;               // on clock
    double repeatSec = 0;
    Clock clock = Clock::real;
    bool cancelled = false;
};

namespace {
// Records by the component that owns them and by name, so that
// stopping or cancelling by name costs in proportion to the matches, and
// all of a component's in proportion to its own, not to every live one.
template <class Rec>
class OwnerIndex {
public:
    using ByName = std::map<std::string, std::vector<Rec*>, std::less<>>;
    void Add(ObjectTable::Id owner, const std::string& name, Rec* r) { map_[Key(owner)][name].push_back(r); }
    void Remove(ObjectTable::Id owner, std::string_view name, Rec* r) {
        auto it = map_.find(Key(owner));
        if (it == map_.end()) return;
        auto named = it->second.find(name);
        if (named == it->second.end()) return;
        auto& v = named->second;
        if (auto f = std::find(v.begin(), v.end(), r); f != v.end()) v.erase(f);
        if (v.empty()) it->second.erase(named);
        if (it->second.empty()) map_.erase(it);
    }
    // The owner's records by name; nullptr when it has none.
    const ByName* Of(ObjectTable::Id owner) const {
        auto it = map_.find(Key(owner));
        return it == map_.end() ? nullptr : &it->second;
    }
    // The owner's records of one name; nullptr when it has none.
    const std::vector<Rec*>* Of(ObjectTable::Id owner, std::string_view name) const {
        const ByName* all = Of(owner);
        if (!all) return nullptr;
        auto it = all->find(name);
        return it == all->end() ? nullptr : &it->second;
    }
    void Clear() { map_.clear(); }

private:
    static std::uint64_t Key(ObjectTable::Id id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    std::unordered_map<std::uint64_t, ByName> map_;
};
}  // namespace

struct Engine::Sequences {
    std::vector<std::unique_ptr<CoroutineRecord>> coroutines;
    std::uint64_t lastCoroutineSerial = 0;
    std::vector<std::unique_ptr<InvokeRecord>> invokes;
    OwnerIndex<CoroutineRecord> coroutinesByOwner;
    OwnerIndex<InvokeRecord> invokesByOwner;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)), seq_(std::make_unique<Sequences>()) {
    if (config_.headless) {
        config_.width = 1920;
        config_.height = 1080;
    }
    draw_ = config_.draw;
    skipUnchanged_ = !config_.headless;
    std::uint64_t seed = config_.seed;
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    rng_.seed(seed);

    resources_ = std::make_unique<Resources>(*this);
    settings_ = std::make_unique<Settings>(*this);
    device_ = std::make_unique<Device>(*this);
    renderer_ = std::make_unique<Renderer>(*this);
    input_ = std::make_unique<Input>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    audio_ = std::make_unique<AudioSystem>(*this);

    // The engine's own component types: every one, in this one list.
    RegisterTypes<Camera, SpriteRenderer, Canvas, RectTransform, CanvasGroup, Graphic, Image, Text, Mask,
                  GridLayoutGroup, ParticleSystem, Collider2D, BoxCollider2D, CircleCollider2D, Button, ScrollRect,
                  AudioSource, Animator, Draggable, ads::AdNetworks>();

    ReadProjectFile();
}

void Engine::ReadProjectFile() {
    // Project-wide layers, when the game ships them.
    std::string project = resources_->FilePath("project.json");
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
    if (std::vector<std::string> n; names("sortingLayers", n)) SetSortingLayers(std::move(n));
    if (std::vector<std::string> n; names("physicsLayers", n)) SetPhysicsLayers(std::move(n));
}

Engine::~Engine() {
    // Sequences first: their frames may hold handles into objects.
    seq_->coroutines.clear();
    seq_->invokes.clear();
    seq_->coroutinesByOwner.Clear();
    seq_->invokesByOwner.Clear();
    for (GameObject* r : std::vector<GameObject*>(roots_)) DestroyNow(r);
    objects_.clear();
    services_.Clear();  // after the objects: their last calls may still reach a service
    audio_.reset();
    physics_.reset();
    input_.reset();
    renderer_.reset();
}

// ------------------------------------------------------------ types, layers

bool Engine::RegisterType(const TypeInfo& type) {
    auto it = typeMap_.find(type.name);
    if (it != typeMap_.end()) {
        if (it->second == &type) return true;
        // Two classes under one name: scene files could name only one of
        // them, and which one would depend on the order of the lists.
        LogError("A second component type named \"" + type.name + "\" is refused; the first one stays");
        return false;
    }
    typeMap_[type.name] = &type;
    typeList_.push_back(&type);
    return true;
}

const TypeInfo* Engine::FindType(std::string_view name) const {
    auto it = typeMap_.find(name);
    return it == typeMap_.end() ? nullptr : it->second;
}

void Engine::SetPhysicsLayers(std::vector<std::string> names) {
    if (names.empty() || names.front() != "Default") names.insert(names.begin(), "Default");
    if (names.size() > static_cast<std::size_t>(kMaxPhysicsLayers)) {
        LogWarning("more than " + std::to_string(kMaxPhysicsLayers) + " physics layers; \"" +
                   names[static_cast<std::size_t>(kMaxPhysicsLayers)] + "\" and after are left out");
        names.resize(static_cast<std::size_t>(kMaxPhysicsLayers));
    }
    physicsLayers_ = std::move(names);
}

int Engine::LayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < physicsLayers_.size(); ++i)
        if (physicsLayers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::LayerName(int index) const {
    if (index < 0 || index >= static_cast<int>(physicsLayers_.size())) return physicsLayers_.front();
    return physicsLayers_[static_cast<std::size_t>(index)];
}

void Engine::SetSortingLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    sortingLayers_ = std::move(names);
}

int Engine::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    return -1;
}

// ----------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    raw->id_ = table_.Acquire(raw);
    raw->sceneId_ = sceneId_;
    raw->ownerSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    NoteStructureChanged();
    roots_.push_back(raw);
    byName_[raw->name()].insert(raw);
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

void Engine::ObjectRenamed(GameObject& obj, const std::string& oldName) {
    EraseName(byName_, oldName, &obj);
    byName_[obj.name()].insert(&obj);
}

void Engine::Reparent(GameObject& obj, GameObject* newParent) {
    NoteStructureChanged();
    auto& oldList = obj.parent_ ? obj.parent_->children_ : roots_;
    oldList.erase(std::find(oldList.begin(), oldList.end(), &obj));
    obj.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&obj);
    } else {
        roots_.push_back(&obj);
    }
}

void Engine::ComponentAdded(Component& c) {
    NoteStructureChanged();
    if (suspendAwake_ > 0) {
        suspendedAwake_.emplace_back(&c);
        return;
    }
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;  // wakes when first activated
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_) c.OnEnable();
    }
    if (!c.started_ && c.enabled_) pendingStart_.emplace_back(&c);
}

void Engine::ObjectActivated(GameObject& obj) {
    std::vector<Handle<Component>> comps;
    for (auto& c : obj.components_) comps.emplace_back(c.get());
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c) continue;
        if (!c->awoken_) {
            ComponentAdded(*c);
        } else if (c->enabled_) {
            c->OnEnable();
            if (!c->started_) pendingStart_.emplace_back(c);
        }
    }
}

void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_) return;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
    pendingDestroy_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (c) pendingComponentDestroy_.emplace_back(c);
}

void Engine::DestroyNow(GameObject* obj) {
    std::vector<std::unique_ptr<GameObject>> gone;
    DestroyTree(obj, gone);
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    list.erase(std::find(list.begin(), list.end(), obj));
}

// Ends obj and its subtree and moves their storage to gone, but leaves obj
// in its parent's list (the caller takes it out): destroying many objects
// then costs in proportion to their number, not to it squared.
void Engine::DestroyTree(GameObject* obj, std::vector<std::unique_ptr<GameObject>>& gone) {
    // Children first, so OnDestroy sees a parent that still exists.
    for (GameObject* ch : std::vector<GameObject*>(obj->children_)) DestroyTree(ch, gone);
    obj->children_.clear();
    for (auto& c : obj->components_) {
        if (c->awoken_) c->OnDestroy();
    }
    for (auto& c : obj->components_) {
        StopCoroutines(*c, {}, true);
        CancelInvokes(*c, {}, true);
        table_.Release(c->id_);
    }
    table_.Release(obj->id_);
    EraseName(byName_, obj->name_, obj);
    NoteStructureChanged();
    const std::size_t slot = obj->ownerSlot_;
    assert(slot < objects_.size() && objects_[slot].get() == obj);
    gone.push_back(std::move(objects_[slot]));
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->ownerSlot_ = slot;
    }
    objects_.pop_back();
}

void Engine::ApplyDestruction() {
    while (!pendingComponentDestroy_.empty()) {
        auto list = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const Handle<Component>& h : list) {
            // The component may have gone with its object already.
            Component* c = h.Get();
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (c->awoken_) c->OnDestroy();
            StopCoroutines(*c, {}, true);
            CancelInvokes(*c, {}, true);
            table_.Release(c->id_);
            NoteStructureChanged();
            auto it = std::find_if(o.components_.begin(), o.components_.end(), [c](const auto& p) { return p.get() == c; });
            o.components_.erase(it);
        }
    }
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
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
        if (fromRoots) std::erase_if(roots_, isEnded);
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
    auto named = byName_.find(last);
    if (named == byName_.end()) return nullptr;
    // Many of one name (the parts of many copies of one template): one walk
    // over the hierarchy is then cheaper than ordering them.
    constexpr std::size_t kMaxOrdered = 32;
    if (named->second.size() > kMaxOrdered) {
        std::vector<const GameObject*> stack(roots_.rbegin(), roots_.rend());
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
        if (!best || InHierarchyBefore(o, best, roots_)) best = o;
    }
    return best;
}

std::vector<GameObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    Collect(out, includeInactive);
    return out;
}

void Engine::Collect(std::vector<GameObject*>& out, bool includeInactive) const {
    // Depth first in hierarchy order, without recursion.
    std::vector<GameObject*>& stack = walkStack_;
    stack.assign(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeSelf_) continue;
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void Engine::CollectActive(std::vector<GameObject*>& out) const { Collect(out, false); }

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (GameObject* o : AllObjects(false))
        if (o->tag() == tag && !o->destroyPending_) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : AllObjects(false))
        if (o->tag() == tag && !o->destroyPending_) out.push_back(o);
    return out;
}

// ------------------------------------------------------- sequences, invokes

std::uint64_t Engine::ScheduleCoroutine(Component& owner, Task task, std::string name) {
    auto rec = std::make_unique<CoroutineRecord>();
    rec->owner = Handle<Component>(&owner);
    rec->name = std::move(name);
    rec->serial = ++seq_->lastCoroutineSerial;
    rec->task = std::move(task);
    CoroutineRecord* raw = rec.get();
    seq_->coroutinesByOwner.Add(raw->owner.RawId(), raw->name, raw);
    seq_->coroutines.push_back(std::move(rec));
    // The first step runs now, inside the start.
    const std::uint64_t serial = raw->serial;
    raw->task.Resume();
    if (raw->task.Done()) {
        raw->finished = true;
        return serial;
    }
    const WaitRequest& w = raw->task.Wait();
    raw->resumeAt = Now(w.clock) + w.seconds;
    raw->readyFrame = time_.frameCount + 1;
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

void Engine::StopCoroutine(const Component& owner, std::uint64_t serial) {
    CoroutineRecord* r = FindBySerial<OwnerIndex<CoroutineRecord>, CoroutineRecord>(seq_->coroutinesByOwner, owner, serial);
    if (!r) return;
    // As when stopped by name: out of the index first, since resetting the
    // task runs its frame's destructors.
    seq_->coroutinesByOwner.Remove(owner.id(), r->name, r);
    r->finished = true;
    r->task.Reset();
}

bool Engine::CoroutineRunning(const Component& owner, std::uint64_t serial) const {
    return FindBySerial<OwnerIndex<CoroutineRecord>, CoroutineRecord>(seq_->coroutinesByOwner, owner, serial) != nullptr;
}

void Engine::StopCoroutines(const Component& owner, std::string_view name, bool all) {
    // Only the matching records are visited, and each leaves the index at
    // once, so a sequence stopped and started every frame does not pile up.
    // Resetting a task runs its frame's destructors, which may start or stop
    // sequences: the records to end are taken out first.
    std::vector<CoroutineRecord*> ending;
    if (all) {
        if (const auto* mine = seq_->coroutinesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) ending.insert(ending.end(), records.begin(), records.end());
    } else if (const auto* named = seq_->coroutinesByOwner.Of(owner.id(), name)) {
        ending = *named;
    }
    for (CoroutineRecord* r : ending) seq_->coroutinesByOwner.Remove(owner.id(), r->name, r);
    for (CoroutineRecord* r : ending) {
        if (r->finished) continue;
        r->finished = true;
        r->task.Reset();
    }
}

int Engine::CountCoroutines(const Component& owner, std::string_view name) const {
    int n = 0;
    auto count = [&n](const std::vector<CoroutineRecord*>& records) {
        for (const CoroutineRecord* r : records) n += r->finished ? 0 : 1;
    };
    if (name.empty()) {
        if (const auto* mine = seq_->coroutinesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) count(records);
    } else if (const auto* named = seq_->coroutinesByOwner.Of(owner.id(), name)) {
        count(*named);
    }
    return n;
}

std::size_t Engine::liveCoroutines() const {
    std::size_t n = 0;
    for (const auto& r : seq_->coroutines)
        if (!r->finished) ++n;
    return n;
}

void Engine::ResumeRecord(std::size_t index) {
    CoroutineRecord* r = seq_->coroutines[index].get();
    Component* owner = r->owner.Get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
        // Owner gone or switched off: the sequence ends, as on deactivation.
        r->finished = true;
        r->task.Reset();
        return;
    }
    r->task.Resume();
    // The record may have been stopped from inside its own step.
    r = seq_->coroutines[index].get();
    if (r->finished) return;
    if (r->task.Done()) {
        r->finished = true;
        r->task.Reset();
        return;
    }
    const WaitRequest& w = r->task.Wait();
    r->resumeAt = Now(w.clock) + w.seconds;
    r->readyFrame = time_.frameCount + 1;
}

void Engine::RunSequences(WaitKind phase) {
    // Sequences started during this pass wait for their own condition; only
    // records that existed when the pass began are considered.
    std::size_t count = seq_->coroutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        CoroutineRecord* r = seq_->coroutines[i].get();
        if (r->finished) continue;
        const WaitRequest& wait = r->task.Wait();
        const WaitKind k = wait.kind;
        bool due = false;
        if (phase == WaitKind::endOfFrame) {
            due = k == WaitKind::endOfFrame;
        } else if (k == WaitKind::seconds) {
            due = Now(wait.clock) >= r->resumeAt - 1e-9;
        } else if (k == WaitKind::nextFrame) {
            due = time_.frameCount >= r->readyFrame;
        } else if (k == WaitKind::endOfFrame) {
            due = false;
        }
        if (due) ResumeRecord(i);
    }
    if (phase == WaitKind::endOfFrame) {
        std::erase_if(seq_->coroutines, [this](const auto& r) {
            if (!r->finished) return false;
            seq_->coroutinesByOwner.Remove(r->owner.RawId(), r->name, r.get());
            return true;
        });
    }
}

void Engine::ScheduleInvoke(Component& owner, std::string op, double delaySec, double repeatSec, Clock clock) {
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
    seq_->invokesByOwner.Add(rec->owner.RawId(), rec->op, rec.get());
    seq_->invokes.push_back(std::move(rec));
}

void Engine::CancelInvokes(const Component& owner, std::string_view op, bool all) {
    auto cancel = [](const std::vector<InvokeRecord*>& records) {
        for (InvokeRecord* r : records) r->cancelled = true;
    };
    if (all) {
        if (const auto* mine = seq_->invokesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine) cancel(records);
    } else if (const auto* named = seq_->invokesByOwner.Of(owner.id(), op)) {
        cancel(*named);
    }
}

bool Engine::HasInvokes(const Component& owner, std::string_view op, bool all) const {
    auto any = [](const std::vector<InvokeRecord*>& records) {
        return std::any_of(records.begin(), records.end(), [](const InvokeRecord* r) { return !r->cancelled; });
    };
    if (all) {
        if (const auto* mine = seq_->invokesByOwner.Of(owner.id()))
            for (const auto& [_, records] : *mine)
                if (any(records)) return true;
        return false;
    }
    const auto* named = seq_->invokesByOwner.Of(owner.id(), op);
    return named && any(*named);
}

void Engine::RunInvokes() {
    std::size_t count = seq_->invokes.size();
    for (std::size_t i = 0; i < count; ++i) {
        InvokeRecord* r = seq_->invokes[i].get();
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
    std::erase_if(seq_->invokes, [this](const auto& r) {
        if (!r->cancelled) return false;
        seq_->invokesByOwner.Remove(r->owner.RawId(), r->op, r.get());
        return true;
    });
}

// --------------------------------------------------------------- the frame

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : list) {
            Component* c = h.Get();
            if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            ++startsDone_;
            c->Start();
        }
    }
}

void Engine::Step(double deltaSec) {
    time_.unscaledDeltaTime = static_cast<float>(deltaSec);
    time_.deltaTime = static_cast<float>(deltaSec * time_.timeScale);
    time_.unscaledTime += deltaSec;
    time_.time += deltaSec * time_.timeScale;
    time_.gameDeltaTime = time_.gameClockRunning ? time_.deltaTime : 0.0f;
    if (time_.gameClockRunning) time_.gameTime += deltaSec * time_.timeScale;
    ++time_.frameCount;
    frameRequested_ = false;
    lastFrameDrawn_ = false;

    input_->BeginFrame();
    if (settings_->TakeOutsideChange()) ForEachAwoken([](Component& c) { c.OnSettingsChangedOutside(); });
    RunStarts();

    // Each list holds the started, enabled components on active objects whose
    // class has the hook, in hierarchy order. It is built again only when
    // the hierarchy changed or a component started since, so a quiet frame
    // visits only components that have something to do. Handles, because a
    // hook may destroy or add components.
    auto runHook = [this](HookList& list, bool TypeInfo::*has, auto hook) {
        if (list.structure != structureVersion_ || list.starts != startsDone_) {
            list.structure = structureVersion_;
            list.starts = startsDone_;
            hookObjects_.clear();
            CollectActive(hookObjects_);
            list.components.clear();
            for (GameObject* o : hookObjects_)
                for (auto& c : o->components_)
                    if (c->started_ && c->enabled_ && c->Type().*has) list.components.emplace_back(c.get());
        }
        for (auto& h : list.components)
            if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) hook(*c);
    };
    runHook(updateList_, &TypeInfo::updates, [](Component& c) { c.Update(); });
    RunInvokes();
    RunSequences(WaitKind::seconds);
    runHook(lateUpdateList_, &TypeInfo::lateUpdates, [](Component& c) { c.LateUpdate(); });
    audio_->Update();
    if (textLookupVersion_ > 0) LookUpTexts();

    bool shot = !screenshotRequests_.empty();
    if (shot || (draw_ && !skipUnchanged_)) {
        renderer_->Render();
        lastFrameDrawn_ = true;
    } else if (draw_) {
        lastFrameDrawn_ = renderer_->RenderIfChanged();
    }
    for (const auto& [path, done] : screenshotRequests_) {
        bool ok = renderer_->SaveScreenshot(path);
        if (done) done(ok);
    }
    screenshotRequests_.clear();
    if (lastFrameDrawn_) renderer_->Present();

    RunSequences(WaitKind::endOfFrame);
    ApplyDestruction();

    if (pendingAsync_ && --asyncFramesLeft_ <= 0) {
        pendingAsync_->progress = 0.9f;
        if (pendingAsync_->allowSceneActivation) {
            pendingAsync_->progress = 1.0f;
            pendingAsync_->isDone = true;
            pendingAsync_.reset();
            pendingScene_ = std::move(pendingAsyncScene_);
        }
    }
    if (!pendingScene_.empty()) DoSceneLoad();
    if (stopFlag_ && stopFlag_->load()) quitRequested_ = true;
}

bool Engine::FrameWanted() const {
    if (frameRequested_ || lastFrameDrawn_ || !pendingStart_.empty() || !pendingScene_.empty() || pendingAsync_ ||
        !screenshotRequests_.empty() || input_->HasPendingInput() || input_->heldCount() > 0)
        return true;
    return std::any_of(seq_->coroutines.begin(), seq_->coroutines.end(), [](const auto& r) {
        if (r->finished) return false;
        const WaitKind k = r->task.Wait().kind;
        return k == WaitKind::nextFrame || k == WaitKind::endOfFrame;
    });
}

double Engine::SecondsUntilDue() const {
    if (FrameWanted()) return 0;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    // Both clocks run at the time scale; the game clock only while it runs.
    double dueIn = kNever;  // scaled seconds
    auto due = [&](Clock clock, double at) {
        if (clock == Clock::game && !time_.gameClockRunning) return;
        dueIn = std::min(dueIn, at - Now(clock));
    };
    for (const auto& r : seq_->invokes)
        if (!r->cancelled) due(r->clock, r->dueAt);
    for (const auto& r : seq_->coroutines)
        if (!r->finished && r->task.Wait().kind == WaitKind::seconds) due(r->task.Wait().clock, r->resumeAt);
    if (dueIn == kNever || !(time_.timeScale > 0)) return kNever;
    return std::max(0.0, dueIn / time_.timeScale);
}

void Engine::AdvanceIdle(double deltaSec) {
    if (!(deltaSec > 0)) return;
    time_.unscaledTime += deltaSec;
    time_.time += deltaSec * time_.timeScale;
    if (time_.gameClockRunning) time_.gameTime += deltaSec * time_.timeScale;
}

void Engine::SetTextLookup(TextLookup lookup) {
    textLookup_ = std::move(lookup);
    ++textLookupVersion_;
}

void Engine::LookUpTexts() {
    // The hook loop rebuilds hookObjects_ before each use, so it can be reused here.
    hookObjects_.clear();
    CollectActive(hookObjects_);
    for (GameObject* o : hookObjects_)
        for (auto& c : o->components_)
            if (c->Type().IsA(Text::StaticType())) static_cast<Text&>(*c).ApplyTextLookup();
}

void Engine::RunFor(double seconds) {
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end && !quitRequested_) StepFixed();
}

void Engine::RequestScreenshot(std::string path, std::function<void(bool ok)> done) {
    screenshotRequests_.emplace_back(std::move(path), std::move(done));
}

void Engine::ForEachAwoken(const std::function<void(Component&)>& notify) {
    for (GameObject* o : AllObjects(true))
        for (auto& c : o->components_)
            if (c->awoken_) notify(*c);
}

void Engine::NotifyPause(bool paused) {
    ForEachAwoken([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyQuit() {
    ForEachAwoken([](Component& c) { c.OnApplicationQuit(); });
    settings_->Save();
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
    Wide product = static_cast<Wide>(rng_()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(rng_()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 64));
}

float Engine::RandomRange(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // One draw scaled to [0, 1); rounding may reach 1, which is kept below it.
    float unit = static_cast<float>(rng_()) / 18446744073709551616.0f;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (maxInclusive - minInclusive) + minInclusive;
}

// ------------------------------------------------------------------ scenes

void Engine::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

std::shared_ptr<LoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    pendingAsync_ = std::make_shared<LoadOperation>();
    asyncFramesLeft_ = 3;
    auto op = pendingAsync_;
    // The build itself happens once the operation completes and may activate.
    pendingAsyncScene_ = std::string(name);
    return op;
}

void Engine::OnSceneLoaded(std::function<void(const std::string&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

void Engine::DoSceneLoad() {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
}

bool Engine::LoadSceneNow(std::string_view name) {
    // Read the file first: a missing or malformed scene leaves the current
    // one standing rather than an empty world.
    const std::string relative = "scenes/" + std::string(name) + ".json";
    std::string file = resources_->FilePath(relative);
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
    for (GameObject* r : std::vector<GameObject*>(roots_))
        if (!r->dontDestroy_) Destroy(r);
    ApplyDestruction();
    renderer_->SceneLeft();
    ++sceneId_;
    sceneName_ = std::string(name);
    BuildObjects(*this, *doc.value, file, nullptr);
    for (auto& l : std::vector(sceneLoadedListeners_)) l(sceneName_);
    return true;
}

}  // namespace tidy
