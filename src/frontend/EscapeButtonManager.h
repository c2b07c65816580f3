#pragma once
// The device back key: screens and pop-ups push what the key should do on
// one stack of strings; the manager turns the top entry into a named
// message. One manager for the whole run, kept across scene loads; each load
// resets the stack to the new scene's own entry.
//
// Entry forms: "Method" (a message without argument) or "Method*Argument"
// (one string argument; further "*" pieces are ignored).

#include <string>
#include <vector>

#include "tidy/engine.h"

namespace tidy {

class EscapeButtonManager : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    bool bDisableEsc = false;  // the key is ignored while set (2 s after a handled press)

    // Pending back-key actions; the top is back(). Public: the pop-up
    // manager pops it directly, the room reads the top.

    // Seconds the key stays ignored after a handled press.
    static constexpr double kDisableSec = 2.0;

    // Pushes "functionName" alone, or "functionName*functionParam" when the
    // parameter is not "".
    static void AddEscapeButonFunction(Engine& engine, const std::string& functionName, const std::string& functionParam);
    // The scene's own entry: "ExitGame" for "Home", "btnBackClick" for "Map",
    // "btnPauseClick" for "Room", "" for any other scene.
    static std::string SceneEntry(const std::string& sceneName);

    // Keeps the object across loads and listens for scene loads.
    void Awake() override;
    // Handles a back press of this frame.
    void Update() override;

    // Timed sequence: clears bDisableEsc after kDisableSec.
    Task DisableEsc();

private:
    // Stack reset for a freshly built scene (before its objects start).
    void SceneLoaded(const std::string& sceneName);
    // Turns the top entry into its message.
    void HandleTop();
};

}  // namespace tidy
