#pragma once
// A headless engine with the game's real assets and types, for room tests.

#include <gtest/gtest.h>

#include "game/Game.h"
#include "room/RoomScene.h"
#include "state/GameData.h"
#include "test_support.h"
#include "tidy/engine.h"
#include "tidy/render.h"
#include "tidy/settings.h"

namespace tidy::test {


struct RoomFixture : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine;

    // Builds the engine at a screen size (headless target is 1920x1080).
    void MakeGame(std::uint64_t seed = 7) {
        GameData::ResetStatics();
        engine = MakeEngine(TIDY_SOURCE_ASSETS, data.str(), seed);
        GameHooks().registerTypes(*engine);
        engine->settings().SetInt("TUTORIAL", 1);  // most tests play without the tutorial
    }
    // Loads room n and runs its first frame (the start-up).
    void OpenRoom(int n) {
        if (!engine) MakeGame();
        RoomScene::selectedRoom = n;
        ASSERT_TRUE(engine->LoadSceneNow("Room"));
        engine->StepFixed();
    }
    GameObject* Find(const std::string& path) { return engine->Find(path); }
};

}  // namespace tidy::test
