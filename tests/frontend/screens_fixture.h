#pragma once
// The game's real start-up, splash, home and map scenes on a headless engine:
// the game starts at "Intro" as the program does, and buttons are pressed by
// pointer at their place on screen, so the scene files' bindings are tested
// together with the code.

#include <gtest/gtest.h>

#include <string>

#include "state/GameState.h"
#include "../room/room_fixture.h"
#include "frontend/FrontendTypes.h"
#include "tidy/audio.h"
#include "tidy/button.h"
#include "tidy/input.h"
#include "tidy/ui.h"

namespace tidy::test {

struct ScreensFixture : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        engine = MakeEngine(TIDY_SOURCE_ASSETS, data.str());
        GameHooks().registerTypes(*engine);
        RegisterFrontendTypes(*engine);
        engine->settings().SetInt("TUTORIAL", 1);  // rooms open without the lessons
    }

    // The program's start: "Intro", whose first frame asks for the splash.
    void StartGame() {
        ASSERT_TRUE(engine->LoadSceneNow("Intro"));
        engine->StepFixed();
        ASSERT_EQ(engine->sceneName(), "Splash");
    }
    // Starts the game and lets the splash run out; the home screen has had
    // its first frame.
    void ReachHome() {
        StartGame();
        RunUntilScene("Home", 3.0);
        engine->StepFixed();
    }
    // From the home screen's play button to the map's first frame.
    void ReachMap() {
        ReachHome();
        Click("Canvas/BtnPlay");
        RunUntilScene("Map", 1.0);
        engine->StepFixed();
    }
    // From the map into room n, past the room's still start.
    void EnterRoomFromMap(int room) {
        Click("Canvas/Rooms/ButtonPlayRoom" + std::to_string(room));
        RunUntilScene("Room", 1.0);
        engine->RunFor(2.5);
    }
    // In a room: the menu button, then the settings in it; the pop-up has had
    // settleSec to open.
    void OpenRoomSettings(double settleSec = 0.5) {
        Click("Canvas/Hud/BtnMenu");
        engine->RunFor(0.5);
        Click("Canvas/Hud/MoreOptionsMenu/BtnSettings");
        engine->RunFor(settleSec);
    }
    // Frames until the scene is loaded, at most limitSec; the time it took.
    double RunUntilScene(const std::string& scene, double limitSec) {
        const double start = engine->time().time;
        while (engine->sceneName() != scene && engine->time().time - start < limitSec) engine->StepFixed();
        EXPECT_EQ(engine->sceneName(), scene);
        return engine->time().time - start;
    }

    GameObject* Find(const std::string& path) { return engine->Find(path); }
    template <class T>
    T* Controller() {
        GameObject* cam = Find("Main Camera");
        return cam ? cam->GetComponent<T>() : nullptr;
    }
    Vec2 Centre(const std::string& path) {
        GameObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        PixelRect r = o->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // A finger taps the middle of the object: press, one frame, release,
    // one frame.
    void Click(const std::string& path) {
        Vec2 p = Centre(path);
        engine->input().InjectPress(p);
        engine->StepFixed();
        engine->input().InjectRelease(p);
        engine->StepFixed();
    }
    void Back() {
        engine->input().InjectBack();
        engine->StepFixed();
    }
    Image* ImageAt(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<Image>() : nullptr;
    }
    CanvasGroup* Blocker() { return Find("Canvas/BlockAll")->GetComponent<CanvasGroup>(); }
    AudioSource* Sound(const std::string& name) { return Find("SoundManager/" + name)->GetComponent<AudioSource>(); }
    // The back-key stack in its text form, bottom first.
    std::vector<std::string> Stack() { return BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()); }
};

}  // namespace tidy::test
