#pragma once
// The device back key: screens and pop-ups push what the key should do on
// one stack of typed entries (state/BackKeyEntry.h); the manager hands the
// top entry to the screen's controller (ScreenController) or, for a pop-up's
// close, to the screen's pop-up manager. One manager for the whole run, kept
// across scene loads; each load resets the stack to the new scene's own entry.

#include <optional>
#include <string>

#include "state/BackKeyEntry.h"
#include "tidy/engine.h"

namespace tidy {

class EscapeButtonManager : public Behaviour<EscapeButtonManager> {
public:
    static TypeInfo Table();

    bool keyDisabled = false;  // the key is ignored while set (2 s after a handled press)

    // Seconds the key stays ignored after a handled press.
    static constexpr double kDisableSec = 2.0;

    // Pushes an entry on top of the stack. A pop-up close must name its pop-up.
    static void Push(Engine& engine, BackKeyEntry entry);
    // Removes the top entry when there is one, whatever it is.
    static void PopTop(Engine& engine);
    // Removes the top entry when it is `entry`: a pop-up's own button closed
    // what the back key would otherwise have closed later.
    static void PopIfTop(Engine& engine, const BackKeyEntry& entry);
    // The scene's own entry: exitGame for "Home", leaveMap for "Map",
    // pauseRoom for "Room", none for any other scene.
    static std::optional<BackKeyEntry> SceneEntry(const std::string& sceneName);

    // Keeps the object across loads and listens for scene loads.
    void Awake() override;
    // Handles a back press of this frame.
    void Update() override;

    // Timed sequence: clears keyDisabled after kDisableSec.
    Task DisableEsc();

private:
    // Stack reset for a freshly built scene (before its objects start).
    void SceneLoaded(const std::string& sceneName);
    // Hands the top entry to whoever acts on it.
    void HandleTop();
};

}  // namespace tidy
