#pragma once
// What the engine keeps to itself: its objects and their indexes, the
// pending work of the frame, the timed sequences and invocations, the
// services. Engine (engine.h) holds one EngineState; objects, components,
// task handles and the scene loader reach the engine's bookkeeping through
// EngineState::Of, so none of it shows in the public headers.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tidy/engine.h"

namespace tidy {

namespace detail {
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
}  // namespace detail

struct EngineState {
    struct CoroutineRecord {
        Handle<Component> owner;
        std::string name;
        std::uint64_t serial = 0;
        Task task;
        double resumeAt = 0;          // for seconds waits
        std::int64_t readyFrame = 0;  // for next-frame waits
        bool finished = false;
    };
    struct InvokeRecord {
        Handle<Component> owner;
        std::string op;
        double dueAt = 0;  // on clock
        double repeatSec = 0;
        Clock clock = Clock::real;
        bool cancelled = false;
    };
    // The components of one frame hook, in hierarchy order, and the
    // hierarchy they were taken from.
    struct HookList {
        std::uint64_t structure = ~std::uint64_t{0}, starts = 0;
        std::vector<Handle<Component>> components;
    };

    EngineState(Engine& owner, EngineConfig config);

    static EngineState& Of(Engine& engine) { return *engine.state_; }
    static const EngineState& Of(const Engine& engine) { return *engine.state_; }

    double Now(Clock clock) const { return clock == Clock::game ? time.gameTime : time.time; }
    void NoteStructureChanged() { ++structureVersion; }

    // ---- objects and components (object.cpp and the loader ask for these)
    GameObject* CreateObject(std::string name);
    void ComponentAdded(Component& c);
    void Reparent(GameObject& obj, GameObject* newParent);
    void ObjectActivated(GameObject& obj);
    void ObjectRenamed(GameObject& obj, const std::string& oldName);
    void MarkDestroyed(GameObject* obj);
    void ApplyDestruction();
    void DestroyNow(GameObject* obj);
    // Ends obj and its subtree and moves their storage to gone, but leaves
    // obj in its parent's list (the caller takes it out).
    void DestroyTree(GameObject* obj, std::vector<std::unique_ptr<GameObject>>& gone);
    // Appends the objects in hierarchy order (active ones only unless asked).
    void Collect(std::vector<GameObject*>& out, bool includeInactive) const;
    // Every component that has woken, on every object (inactive ones too).
    void ForEachAwoken(const std::function<void(Component&)>& notify);
    // While a file is being built, components wake only once it is whole.
    void SuspendAwake() { ++suspendAwake; }
    void ResumeAwake();

    // ---- timed sequences and invocations
    // Returns the new record's serial number (never 0), for TaskHandle.
    std::uint64_t ScheduleCoroutine(Component& owner, Task task, std::string name);
    void StopCoroutines(const Component& owner, std::string_view name, bool all);
    void StopCoroutine(const Component& owner, std::uint64_t serial);
    bool CoroutineRunning(const Component& owner, std::uint64_t serial) const;
    int CountCoroutines(const Component& owner, std::string_view name) const;
    void ScheduleInvoke(Component& owner, std::string op, double delaySec, double repeatSec, Clock clock);
    void CancelInvokes(const Component& owner, std::string_view op, bool all);
    bool HasInvokes(const Component& owner, std::string_view op, bool all) const;

    // ---- the frame
    void Step(double deltaSec);
    void RunStarts();
    void RunInvokes();
    void RunSequences(WaitKind phase);
    void ResumeRecord(std::size_t index);
    // Every active Text through the text lookup (while one was ever set).
    void LookUpTexts();

    Engine& engine;
    EngineConfig config;
    ObjectTable table;
    std::vector<std::unique_ptr<GameObject>> objects;  // owning, any order
    std::uint64_t structureVersion = 0;
    std::vector<GameObject*> roots;
    // Every live object by its name, so that a look-up by name or path
    // costs in proportion to the objects of that name, not to all of them.
    std::unordered_map<std::string, std::unordered_set<GameObject*>> byName;
    std::vector<Handle<Component>> pendingStart;
    int suspendAwake = 0;  // > 0 while a file is being built
    std::vector<Handle<Component>> suspendedAwake;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Handle<Component>> pendingComponentDestroy;
    std::map<std::string, const TypeInfo*, std::less<>> typeMap;
    std::vector<const TypeInfo*> typeList;
    std::vector<std::string> physicsLayers{"Default"};
    std::vector<std::string> sortingLayers{"Default"};
    Time time;
    bool draw = true;
    bool skipUnchanged = false;
    bool lastFrameDrawn = false;
    bool frameRequested = false;  // during the last Step
    bool quitRequested = false;
    const std::atomic<bool>* stopFlag = nullptr;
    std::string sceneName;
    int sceneId = 1;
    std::string pendingScene;
    std::shared_ptr<LoadOperation> pendingAsync;
    std::string pendingAsyncScene;
    int asyncFramesLeft = 0;
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners;
    std::vector<std::pair<std::string, std::function<void(bool)>>> screenshotRequests;

    std::vector<std::unique_ptr<CoroutineRecord>> coroutines;
    std::uint64_t lastCoroutineSerial = 0;
    std::vector<std::unique_ptr<InvokeRecord>> invokes;
    detail::OwnerIndex<CoroutineRecord> coroutinesByOwner;
    detail::OwnerIndex<InvokeRecord> invokesByOwner;

    std::mt19937_64 rng;
    // Reused every frame by the hook loop and the hierarchy walk.
    std::vector<GameObject*> hookObjects;
    HookList updateList, lateUpdateList;
    std::uint64_t startsDone = 0;  // components started so far
    Engine::TextLookup textLookup;
    std::uint64_t textLookupVersion = 0;
    mutable std::vector<GameObject*> walkStack;

    std::unique_ptr<Resources> resources;
    std::unique_ptr<Settings> settings;
    Services services;
    std::unique_ptr<Input> input;
    std::unique_ptr<Physics2D> physics;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Device> device;
};

}  // namespace tidy
