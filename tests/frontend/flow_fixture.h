/*
 * Builds a throw-away asset folder from scene text held in code plus two real files, and runs an
 * engine on it. SetUp writes everything before it makes the engine, registers the types before the
 * first load and ends in "Start"; a test then calls Open for one of the three screens and works
 * through the lookup helpers. Actions handed to the screen land in the probe's static list, which
 * the tests of one process share, so SetUp empties it.
 */
#pragma once
// Tiny screens for front-end tests: a start-up scene with the back-key
// manager and a sound manager, and "Home", "Map" and "Splash" scenes with a
// canvas, a pop-up manager, three pop-ups and the input blocker. The rate
// pop-up is active in the file and hidden by the manager at start, as the
// home screen has it. The pop-ups
// use the game's real pop-up animator and sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/GameState.h"
#include "../room/room_fixture.h"
#include "frontend/EscapeButtonManager.h"
#include "frontend/MenuManager.h"
#include "frontend/ScreenController.h"
#include "tidy/audio.h"
#include "tidy/input.h"
#include "tidy/ui.h"
#include "tidy/reflect.h"

namespace tidy::test {

// The screen controller stand-in on "Main Camera": records the back key's
// actions by their text form; its leaveMap opens the leave pop-up as the
// map does.
class BackProbe : public Component, public ScreenController {
public:
    // The name given here is the "type" that Screen() writes on the camera; the two strings must
    // stay the same or the scene no longer finds its probe.
    static const TypeInfo& StaticType() {
        static const TypeInfo info = MakeType<BackProbe>("BackProbe");
        return info;
    }
    const TypeInfo& Type() const override { return StaticType(); }
    static inline std::vector<std::string> calls;
    void OnBackKey(BackKeyAction action) override {
        // Recorded before the pop-up opens, so the list holds the action even when opening the
        // panel goes wrong.
        calls.push_back(BackKeyText({action, {}}));
        if (action == BackKeyAction::leaveMap)
            engine().Find("Canvas")->GetComponent<MenuManager>()->ShowPopUpMenu(engine().Find("Canvas")->Find("PopUps/PopUpLeave"));
    }
};

struct FlowFixture : ::testing::Test {
    TempDir assets;
    TempDir data;
    // Declared after both folders, so it is destroyed first and the folders outlive it.
    std::unique_ptr<Engine> engine;

    // Splices name into the JSON unescaped, so it must hold no quote or backslash. The object
    // names below AnimationHolder are part of the paths that Screen() gives as messageTitle and
    // messageBody; renaming one here means changing those paths too.
    static std::string PopUp(const std::string& name, bool active = false) {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(,
          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
                         {"type": "Menu", "BlockAll": "Canvas/BlockAll"}, {"type": "Animator", "controller": "anim/PopUp"}],
          "children": [{"name": "Dim", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "AnimationHolder", "components": [{"type": "RectTransform"}], "children": [
              {"name": "Body", "components": [{"type": "RectTransform"}], "children": [
                {"name": "HeaderHolder", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "TextHeader", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "t"}]}]},
                {"name": "ContentHolder", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "TextBG", "components": [{"type": "RectTransform"}], "children": [
                    {"name": "TextMessage", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "m"}]}]}]}]}]}]})";
    }
    // PopUpRate is the one panel written with "active": true, and it is also the one listed in
    // disabledObjects, so a test can see the manager hide it.
    static std::string Screen() {
        return R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "BackProbe"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager", "disabledObjects": ["Canvas/PopUps/PopUpRate"],
            "ratePopUp": "Canvas/PopUps/PopUpRate", "messagePopUp": "Canvas/PopUps/PopUpMessage",
            "messageTitle": "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader",
            "messageBody": "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"}], "children": [
            {"name": "PopUps", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
             "children": [)" + PopUp("PopUpRate", true) + "," + PopUp("PopUpMessage") + "," + PopUp("PopUpLeave") + R"(]},
            {"name": "BlockAll", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
              {"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "Image", "color": [0, 0, 0, 0]}]}]}]})";
    }
    // A file stream does not create folders, hence the step before it. The unnamed stream closes
    // at the end of its statement, so the text is on disk when Write returns.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = assets.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    void SetUp() override {
        BackProbe::calls.clear();
        std::filesystem::create_directories(assets.path() / "anim");
        std::filesystem::create_directories(assets.path() / "sounds");
        // The copies keep their names because the scene text refers to them without extension, as
        // "anim/PopUp" and "sounds/PopUp".
        std::filesystem::copy_file(std::string(TIDY_SOURCE_ASSETS) + "/anim/PopUp.json", assets.path() / "anim/PopUp.json");
        std::filesystem::copy_file(std::string(TIDY_SOURCE_ASSETS) + "/sounds/PopUp.ogg", assets.path() / "sounds/PopUp.ogg");
        Write("scenes/Start.json", R"({"objects": [
          {"name": "EscapeButtonManager", "components": [{"type": "EscapeButtonManager"}]},
          {"name": "SoundManager", "components": [{"type": "SoundManager", "popup": "SoundManager/PopUp"}],
           "children": [{"name": "PopUp", "components": [{"type": "AudioSource", "clip": "sounds/PopUp"}]}]}]})");
        for (const char* s : {"Home", "Map", "Splash"}) Write(std::string("scenes/") + s + ".json", Screen());
        engine = MakeEngine(assets.str(), data.str());
        GameHooks().registerTypes(*engine);
        // The probe exists only in this header, so the game's own registration cannot cover it; it
        // must be known before a scene that names it is loaded.
        engine->RegisterType(BackProbe::StaticType());
        ASSERT_TRUE(engine->LoadSceneNow("Start"));
        engine->StepFixed();
    }
    void Open(const std::string& scene) {
        // A failed load leaves only this helper, not the calling test, and skips the frame below.
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        engine->StepFixed();
    }
    void Back() {
        engine->input().InjectBack();
        engine->StepFixed();
    }
    // Looked up afresh on each call, so it follows the scene loaded last. "Start" has no Canvas:
    // call Open first, since the result of the lookup is used unchecked.
    MenuManager* Menus() { return engine->Find("Canvas")->GetComponent<MenuManager>(); }
    GameObject* Panel(const std::string& name) { return engine->Find("Canvas")->Find("PopUps/" + name); }
    CanvasGroup* Blocker() { return engine->Find("Canvas/BlockAll")->GetComponent<CanvasGroup>(); }
    // Only "Start" holds a SoundManager, so finding it after Open relies on that object outliving
    // the scene change.
    AudioSource* PopUpSound() { return engine->Find("SoundManager/PopUp")->GetComponent<AudioSource>(); }
    // The back-key stack in its text form, bottom first.
    std::vector<std::string> Stack() { return BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()); }
};

}  // namespace tidy::test
