#pragma once
// The engine: owns every scene object, runs the frame loop, and holds the
// services (resources, input, physics, rendering, audio, settings, device).
//
// Frame order, one call of Step():
//   1. input      events are read and pointer events routed to objects
//   2. start      Start() of components created since the last frame
//   3. update     Update() of every active, enabled component
//   4. sequences  invocations due, then timed sequences whose wait is over
//                 (seconds elapsed or next frame)
//   5. late       LateUpdate() (animators, particles, layout follow here)
//   6. render     only when drawing is on or a screenshot asks for it
//   7. end        sequences waiting for the end of the frame
//   8. destroy    objects and components destroyed during the frame go;
//                 a requested scene load happens here
// The engine never blocks: a host loop (desktop, headless, browser) calls
// Step() once per frame.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/handle.h"
#include "tidy/object.h"
#include "tidy/reflect.h"

namespace tidy {

class Resources;
class Settings;

// Limits on what one scene or template build may make; past each, one log
// line names the file and the place, and that part is left out.
constexpr int kMaxObjectsPerBuild = 20000;  // objects from one file, templates included
constexpr int kMaxNestingDepth = 64;        // objects within objects
constexpr int kMaxValueDepth = 64;          // arrays and objects within one field's value
constexpr int kMaxTemplateDepth = 16;       // templates within templates
constexpr int kMaxPhysicsLayers = 32;       // layer masks are 32-bit
class Input;
class Physics2D;
class Renderer;
class AudioSystem;
class Device;

struct EngineConfig {
    std::string assetsDir = "assets";
    std::string dataDir;          // settings folder; "" = dataFolder under the user's data folder
    // What the program calls itself where the engine shows or keeps
    // something on its behalf.
    std::string title;            // the window's title
    std::string dataFolder;       // the settings folder's path under the user's data folder
    std::string storeName;        // names the program in the settings file's first line
    bool headless = false;        // no window, no audio device, virtual clock
    bool draw = true;             // render every frame (headless: only on demand)
    int width = 1280, height = 720;  // window size in pixels (headless: 1920x1080)
    bool fullscreen = false;
    // The window's own icon (what the desktop shows for it in the task bar
    // and the window switcher): a PNG's resource path without the extension,
    // "sprites/ui/WindowIcon"; "" = none.
    std::string windowIcon;
    std::uint64_t seed = 0;       // 0 = seeded from the clock
    double fixedDeltaSec = 1.0 / 60.0;  // frame time of the virtual clock
};

// The engine's clocks. All in seconds.
struct Time {
    double time = 0;           // scaled time at the start of this frame (Clock::real)
    double gameTime = 0;       // scaled time the game clock has run (Clock::game)
    float gameDeltaTime = 0;   // how far the game clock moved this frame (0 while stopped)
    bool gameClockRunning = true;
    double unscaledTime = 0;
    float deltaTime = 0;       // scaled length of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
};

// Background scene load; done after a few frames.
struct LoadOperation {
    float progress = 0;  // 0..1
    bool isDone = false;
    bool allowSceneActivation = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    // ---- services
    Resources& resources() { return *resources_; }
    Settings& settings() { return *settings_; }
    Input& input() { return *input_; }
    Physics2D& physics() { return *physics_; }
    Renderer& renderer() { return *renderer_; }
    AudioSystem& audio() { return *audio_; }
    Device& device() { return *device_; }
    // The program's own run-wide objects (see services.h); they outlive every
    // scene object of this engine.
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    // ---- texts shown
    // A program's translation of the texts its scenes and code show: every
    // active Text shows what it was given passed through lookup (which
    // returns the text itself when it has nothing else), looked up once
    // when it is given and again for every text after each call of this.
    // Until the first call, texts show exactly as given; an empty lookup
    // shows them as given again.
    using TextLookup = std::function<std::string(const std::string& given)>;
    void SetTextLookup(TextLookup lookup);
    // given through the lookup (given itself without one).
    std::string LookUpText(const std::string& given) const { return textLookup_ ? textLookup_(given) : given; }
    // 0 until SetTextLookup is first called; one more at every call.
    std::uint64_t textLookupVersion() const { return textLookupVersion_; }

    // ---- component types (the loader creates components by type name)
    // Makes the type known by its name. The same type again changes
    // nothing; another type under a name already taken is refused with one
    // error line (false), and the first stays.
    bool RegisterType(const TypeInfo& type);
    // RegisterType for each class, in order: a folder's one list.
    template <class... Classes>
    void RegisterTypes() {
        (RegisterType(Classes::StaticType()), ...);
    }
    const TypeInfo* FindType(std::string_view name) const;
    const std::vector<const TypeInfo*>& types() const { return typeList_; }

    // ---- layers and tags
    // Physics layers by name; index 0 is "Default". Unknown names log once
    // and read as Default.
    void SetPhysicsLayers(std::vector<std::string> names);
    int LayerIndex(std::string_view name) const;  // -1 when unknown
    const std::string& LayerName(int index) const;
    // Sorting layers, drawn first to last; "Default" must be among them.
    void SetSortingLayers(std::vector<std::string> names);
    int SortingLayerIndex(std::string_view name) const;  // -1 when unknown
    const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }

    // ---- objects
    // A new, active root object in the current scene. Awake of components
    // added later runs when they are added.
    GameObject* CreateObject(std::string name);
    // Instantiates a template by resource path ("Prefabs/Level1/Crate"); null
    // (and one log line) when it is missing or malformed.
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    // Deep copy of a live object (through the class tables).
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks obj and its children for destruction at the end of this frame.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);

    // Lookups over active objects of every loaded scene.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    // Roots in creation order (all scenes, surviving objects included).
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    ObjectTable& table() { return table_; }
    const ObjectTable& table() const { return table_; }

    // ---- scenes
    // Requests a load by name ("Level" -> assets/scenes/Level.json). It
    // happens at the end of this frame: every object not marked to survive
    // is destroyed, the new scene is built (Awake), the scene-loaded
    // listeners run, and the new objects start in the next frame.
    void LoadScene(std::string_view name);
    // Loads over a few frames; the returned operation tracks progress.
    std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    // Listener called after each scene is built, before its objects start.
    void OnSceneLoaded(std::function<void(const std::string&)> listener);
    // Builds a scene now (used by start-up and tests). False on a missing or
    // malformed file, after one log line; the current scene then stays.
    bool LoadSceneNow(std::string_view name);

    // ---- time and the frame loop
    const Time& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    // Stops or restarts the game clock from the next frame on; waits and
    // invocations on it stand still meanwhile. The engine itself never
    // stops it: the program decides what its game time means.
    void SetGameClockRunning(bool running) { time_.gameClockRunning = running; }
    // Now on the given clock, as of the start of this frame.
    double Now(Clock clock) const { return clock == Clock::game ? time_.gameTime : time_.time; }
    // Runs one frame of deltaSec (unscaled) seconds.
    void Step(double deltaSec);
    // Runs one frame of the fixed virtual frame time.
    void StepFixed() { Step(config_.fixedDeltaSec); }
    // Frames of the virtual clock until `seconds` more have passed.
    void RunFor(double seconds);
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // A stop asked from outside the game thread (a signal handler sets the
    // flag), honoured at the end of the frame as a quit request. The flag
    // must outlive the engine; null for none.
    void SetStopFlag(const std::atomic<bool>* flag) { stopFlag_ = flag; }
    // Application paused (focus lost, minimised) or resumed; sends
    // OnApplicationPause to every component.
    void NotifyPause(bool paused);
    // Sends OnApplicationQuit and saves the settings store.
    void NotifyQuit();
    // Whether this frame will be rendered (drawing on, or a screenshot).
    bool drawing() const { return draw_; }
    void SetDrawing(bool on) { draw_ = on; }
    // On (the default with a window), a frame whose draw calls would all be
    // the same as the last drawn frame's is neither drawn nor presented: the
    // window keeps showing that frame (Renderer::RenderIfChanged). Off (the
    // default headless), every frame with drawing on is drawn.
    void SetSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    bool skipUnchangedFrames() const { return skipUnchanged_; }
    // True when the last Step drew and presented a frame.
    bool lastFrameDrawn() const { return lastFrameDrawn_; }

    // ---- idling between frames (for host loops with a real clock)
    // A component that has work in the next frame although nothing else
    // would wake it (an animation playing, particles flying, a counter
    // over frames) asks for it during a frame; the request lasts one frame.
    void RequestFrame() { frameRequested_ = true; }
    // Whether the next frame has work whatever the time: requested by a
    // component, a changed picture in the last frame, components to start,
    // a scene to load, a screenshot, injected or held input, a sequence
    // waiting for the next frame. A frame without any of these, before the
    // next due time, would only run Update hooks that find nothing to do:
    // hooks react to input and to what changed, and keep work over time in
    // sequences and invocations (or ask for frames), so a host may skip it.
    bool FrameWanted() const;
    // Real seconds from now until the next invocation or timed sequence is
    // due (0 when one is due now or FrameWanted(); infinity when nothing is
    // scheduled or time stands still).
    double SecondsUntilDue() const;
    // The clock moves on by deltaSec unscaled seconds without a frame (the
    // host waited instead of running frames nobody needed); the next frame
    // then has its own short length, so nothing jumps.
    void AdvanceIdle(double deltaSec);
    // Renders one frame at the end of the next Step into an image file;
    // done, when given, learns then whether the file was written.
    void RequestScreenshot(std::string path, std::function<void(bool ok)> done = {});

    // ---- random numbers (seeded by config.seed)
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int RandomRange(int minInclusive, int maxExclusive);
    float RandomRange(float minInclusive, float maxInclusive);
    std::mt19937_64& rng() { return rng_; }

    // ---- what caches built from the scene compare
    // Counts scene loads; changes when a new scene replaces the objects.
    int currentSceneId() const { return sceneId_; }
    // Counts changes to what the hierarchy holds and shows: objects created,
    // destroyed, re-parented, reordered, (de)activated; components added,
    // removed, enabled or disabled. Caches built from the hierarchy (the UI
    // layout, the draw list used for picking) compare it with theirs.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void NoteStructureChanged() { ++structureVersion_; }
    // Timed sequences not yet ended, for tests and benches.
    std::size_t liveCoroutines() const;

private:
    // What objects and components ask of the engine (object.cpp), and the
    // scene loader's building of files into the scene (loader.cpp).
    friend class GameObject;
    friend class Component;
    friend class TaskHandle;
    friend struct SceneLoader;
    struct CoroutineRecord;
    struct InvokeRecord;
    // Returns the new record's serial number (never 0), for TaskHandle.
    std::uint64_t ScheduleCoroutine(Component& owner, Task task, std::string name);
    void StopCoroutines(const Component& owner, std::string_view name, bool all);
    void StopCoroutine(const Component& owner, std::uint64_t serial);
    bool CoroutineRunning(const Component& owner, std::uint64_t serial) const;
    int CountCoroutines(const Component& owner, std::string_view name) const;
    void ScheduleInvoke(Component& owner, std::string op, double delaySec, double repeatSec, Clock clock = Clock::real);
    void CancelInvokes(const Component& owner, std::string_view op, bool all);
    bool HasInvokes(const Component& owner, std::string_view op, bool all) const;
    void ComponentAdded(Component& c);
    void Reparent(GameObject& obj, GameObject* newParent);
    void ObjectActivated(GameObject& obj);
    void ObjectRenamed(GameObject& obj, const std::string& oldName);

    void RunStarts();
    // Every component that has woken, on every object (inactive ones too).
    void ForEachAwoken(const std::function<void(Component&)>& notify);
    // Appends the objects in hierarchy order (active ones only unless asked).
    void Collect(std::vector<GameObject*>& out, bool includeInactive) const;
    void CollectActive(std::vector<GameObject*>& out) const;
    void RunSequences(WaitKind phase);
    // Every active Text through the text lookup (while one was ever set).
    void LookUpTexts();
    void RunInvokes();
    void ApplyDestruction();
    void DestroyNow(GameObject* obj);
    void DestroyTree(GameObject* obj, std::vector<std::unique_ptr<GameObject>>& gone);
    void DoSceneLoad();
    void ReadProjectFile();
    void ResumeRecord(std::size_t index);

    EngineConfig config_;
    ObjectTable table_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // owning, any order
    std::uint64_t structureVersion_ = 0;
    std::vector<GameObject*> roots_;
    // Every live object by its name, so that a look-up by name or path
    // costs in proportion to the objects of that name, not to all of them.
    std::unordered_map<std::string, std::unordered_set<GameObject*>> byName_;
    std::vector<Handle<Component>> pendingStart_;
    int suspendAwake_ = 0;  // > 0 while a file is being built
    std::vector<Handle<Component>> suspendedAwake_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::map<std::string, const TypeInfo*, std::less<>> typeMap_;
    std::vector<const TypeInfo*> typeList_;
    std::vector<std::string> physicsLayers_{"Default"};
    std::vector<std::string> sortingLayers_{"Default"};
    Time time_;
    bool draw_ = true;
    bool skipUnchanged_ = false;
    bool lastFrameDrawn_ = false;
    bool frameRequested_ = false;  // during the last Step
    bool quitRequested_ = false;
    const std::atomic<bool>* stopFlag_ = nullptr;
    std::string sceneName_;
    int sceneId_ = 1;
    std::string pendingScene_;
    std::shared_ptr<LoadOperation> pendingAsync_;
    std::string pendingAsyncScene_;
    int asyncFramesLeft_ = 0;
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners_;
    std::vector<std::pair<std::string, std::function<void(bool)>>> screenshotRequests_;
    // The timed sequences and invocations, and their index by owner
    // (engine.cpp).
    struct Sequences;
    std::unique_ptr<Sequences> seq_;
    std::mt19937_64 rng_;
    // Reused every frame by the hook loop and the hierarchy walk.
    std::vector<GameObject*> hookObjects_;
    struct HookList {
        std::uint64_t structure = ~std::uint64_t{0}, starts = 0;
        std::vector<Handle<Component>> components;
    };
    HookList updateList_, lateUpdateList_;
    std::uint64_t startsDone_ = 0;  // components started so far
    TextLookup textLookup_;
    std::uint64_t textLookupVersion_ = 0;
    mutable std::vector<GameObject*> walkStack_;

    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Settings> settings_;
    Services services_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Device> device_;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (GameObject* o : AllObjects(false))
        if (T* c = o->GetComponent<T>(); c && c->enabled()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* o : AllObjects(false))
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}

}  // namespace tidy
