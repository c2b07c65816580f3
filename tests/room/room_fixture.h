#pragma once
// A headless engine with the game's real assets and types, for room tests.
// The first room of an engine opens through the start-up scene "Intro", so
// the managers that live for the whole run (sound, ads, back key) exist as
// they do in the game.

#include <gtest/gtest.h>

#include "frontend/EscapeButtonManager.h"
#include "frontend/IntroLoading.h"
#include "frontend/MenuManager.h"
#include "frontend/Rate.h"
#include "game/Game.h"
#include "room/ExtraTime.h"
#include "room/GameTimer.h"
#include "room/Hints.h"
#include "room/PauseMenu.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "room/VideoRequests.h"
#include "tidy/ads/networks.h"
#include "tidy/ads/simulation.h"
#include "tidy/ui.h"
#include "tidy/input.h"
#include "room/Tutorial.h"
#include "room/Item.h"
#include "room/CleaningTool.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "content/RoomData.h"
#include "room/task_reports.h"
#include "state/GameState.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/render.h"
#include "tidy/settings.h"

namespace tidy::test {

struct RoomFixture : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine;
    bool startedUp = false;  // the intro of this engine has run

    // Builds the engine at a screen size (headless target is 1920x1080).
    void MakeGame(std::uint64_t seed = 7) {
        engine = MakeEngine(TIDY_SOURCE_ASSETS, data.str(), seed);
        GameHooks().registerTypes(*engine);
        engine->settings().SetInt("TUTORIAL", 1);  // most tests play without the tutorial
        startedUp = false;
    }
    // Loads room n and runs its first frame (the start-up). The first time
    // per engine this goes through "Intro", which then loads the room.
    void OpenRoom(int n) {
        if (!engine) MakeGame();
        StateOf<CurrentRoom>(*engine).Choose(n);
        if (!startedUp) {
            startedUp = true;
            StateOf<FrontEnd>(*engine).GoAfterIntro("Room");
            ASSERT_TRUE(engine->LoadSceneNow("Intro"));
            engine->StepFixed();  // the managers start; the intro asks for the room
            ASSERT_EQ(engine->sceneName(), "Room");
        } else {
            ASSERT_TRUE(engine->LoadSceneNow("Room"));
        }
        engine->StepFixed();
    }
    // A new game whose simulated advert networks behave as `options` says
    // (the --ads form, docs/ads.md).
    ads::AdNetworks* MakeGameWithAds(const std::string& options) {
        MakeGame();
        ads::AdsSimulation sim;
        std::string error;
        EXPECT_TRUE(ads::ParseAdsSimulation(options, sim, error)) << error;
        return ads::AdNetworks::Install(*engine, sim);
    }
    GameObject* Find(const std::string& path) { return engine->Find(path); }
    // The room's behaviours, one per concern, on its main camera object.
    template <class T>
    T* RoomPartOf() { return Find("Main Camera")->GetComponent<T>(); }
    RoomScene* Room() { return RoomPartOf<RoomScene>(); }
    TaskProgress* Progress() { return RoomPartOf<TaskProgress>(); }
    ExtraTime* Extra() { return RoomPartOf<ExtraTime>(); }
    VideoRequests* Videos() { return RoomPartOf<VideoRequests>(); }
    Hints* HintsPart() { return RoomPartOf<Hints>(); }
    PauseMenu* Pause() { return RoomPartOf<PauseMenu>(); }
    // A pop-up panel of the room by name, active or not.
    GameObject* PopUp(const std::string& name) { return Find("Canvas")->Find("PopUps/" + name); }
    // The pop-up is up and is the one the room thinks is open.
    bool Open(const std::string& name) { return PopUp(name)->activeSelf() && StateOf<FrontEnd>(*engine).activeMenu() == name; }
    // A tap on a UI element's centre, as the player's finger.
    void TapUI(const std::string& path) {
        GameObject* o = Find(path);
        ASSERT_TRUE(o) << path;
        PixelRect r = o->GetComponent<RectTransform>()->ScreenRect();
        Vec2 p{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        engine->input().InjectPress(p);
        engine->StepFixed();
        engine->input().InjectRelease(p);
        engine->StepFixed();
    }
};

}  // namespace tidy::test
