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
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/handle.h"
#include "tidy/object.h"
#include "tidy/services.h"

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
struct EngineState;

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

    const EngineConfig& config() const;
    bool headless() const;

    // ---- services
    Resources& resources();
    Settings& settings();
    Input& input();
    Physics2D& physics();
    Renderer& renderer();
    AudioSystem& audio();
    Device& device();
    // The program's own run-wide objects (see services.h); they outlive every
    // scene object of this engine.
    Services& services();
    const Services& services() const;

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
    std::string LookUpText(const std::string& given) const;
    // 0 until SetTextLookup is first called; one more at every call.
    std::uint64_t textLookupVersion() const;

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
    const std::vector<const TypeInfo*>& types() const;

    // ---- layers and tags
    // Physics layers by name; index 0 is "Default". Unknown names log once
    // and read as Default.
    void SetPhysicsLayers(std::vector<std::string> names);
    int LayerIndex(std::string_view name) const;  // -1 when unknown
    const std::string& LayerName(int index) const;
    // Sorting layers, drawn first to last; "Default" must be among them.
    void SetSortingLayers(std::vector<std::string> names);
    int SortingLayerIndex(std::string_view name) const;  // -1 when unknown
    const std::vector<std::string>& sortingLayers() const;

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
    const std::vector<GameObject*>& roots() const;
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    ObjectTable& table();
    const ObjectTable& table() const;

    // ---- scenes
    // Requests a load by name ("Level" -> assets/scenes/Level.json). It
    // happens at the end of this frame: every object not marked to survive
    // is destroyed, the new scene is built (Awake), the scene-loaded
    // listeners run, and the new objects start in the next frame.
    void LoadScene(std::string_view name);
    // Loads over a few frames; the returned operation tracks progress.
    std::shared_ptr<LoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& sceneName() const;
    // Listener called after each scene is built, before its objects start.
    void OnSceneLoaded(std::function<void(const std::string&)> listener);
    // Builds a scene now (used by start-up and tests). False on a missing or
    // malformed file, after one log line; the current scene then stays.
    bool LoadSceneNow(std::string_view name);

    // ---- time and the frame loop
    const Time& time() const;
    void SetTimeScale(float scale);
    // Stops or restarts the game clock from the next frame on; waits and
    // invocations on it stand still meanwhile. The engine itself never
    // stops it: the program decides what its game time means.
    void SetGameClockRunning(bool running);
    // Now on the given clock, as of the start of this frame.
    double Now(Clock clock) const;
    // Runs one frame of deltaSec (unscaled) seconds.
    void Step(double deltaSec);
    // Runs one frame of the fixed virtual frame time.
    void StepFixed();
    // Frames of the virtual clock until `seconds` more have passed.
    void RunFor(double seconds);
    bool quitRequested() const;
    void RequestQuit();
    // A stop asked from outside the game thread (a signal handler sets the
    // flag), honoured at the end of the frame as a quit request. The flag
    // must outlive the engine; null for none.
    void SetStopFlag(const std::atomic<bool>* flag);
    // Application paused (focus lost, minimised) or resumed; sends
    // OnApplicationPause to every component.
    void NotifyPause(bool paused);
    // Sends OnApplicationQuit and saves the settings store.
    void NotifyQuit();
    // Whether this frame will be rendered (drawing on, or a screenshot).
    bool drawing() const;
    void SetDrawing(bool on);
    // On (the default with a window), a frame whose draw calls would all be
    // the same as the last drawn frame's is neither drawn nor presented: the
    // window keeps showing that frame (Renderer::RenderIfChanged). Off (the
    // default headless), every frame with drawing on is drawn.
    void SetSkipUnchangedFrames(bool on);
    bool skipUnchangedFrames() const;
    // True when the last Step drew and presented a frame.
    bool lastFrameDrawn() const;

    // ---- idling between frames (for host loops with a real clock)
    // A component that has work in the next frame although nothing else
    // would wake it (an animation playing, particles flying, a counter
    // over frames) asks for it during a frame; the request lasts one frame.
    void RequestFrame();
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
    std::mt19937_64& rng();

    // ---- what caches built from the scene compare
    // Counts scene loads; changes when a new scene replaces the objects.
    int currentSceneId() const;
    // Counts changes to what the hierarchy holds and shows: objects created,
    // destroyed, re-parented, reordered, (de)activated; components added,
    // removed, enabled or disabled. Caches built from the hierarchy (the UI
    // layout, the draw list used for picking) compare it with theirs.
    std::uint64_t structureVersion() const;
    void NoteStructureChanged();
    // Timed sequences not yet ended, for tests and benches.
    std::size_t liveCoroutines() const;

private:
    // Everything the engine keeps (engine_state.h in the engine's sources);
    // its objects, components and loader reach it through EngineState::Of.
    friend struct EngineState;
    std::unique_ptr<EngineState> state_;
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
