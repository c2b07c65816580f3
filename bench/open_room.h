#pragma once
// The game with one room open, for the benches that time a room: a headless
// engine over the given assets, the tutorial done, the room started and
// its start-up frames run. The engine is the caller's.

#include <memory>
#include <string>

#include "bench_support.h"
#include "game/Game.h"
#include "state/GameState.h"
#include "tidy/settings.h"

namespace tidy::bench {

inline std::unique_ptr<Engine> OpenRoomIn(const std::string& assetsDir, int room, bool draw) {
    auto engine = MakeBenchEngine(assetsDir, draw, 5);
    GameHooks().registerTypes(*engine);
    engine->settings().SetInt("TUTORIAL", 1);
    StateOf<CurrentRoom>(*engine).Choose(room);
    StateOf<FrontEnd>(*engine).GoAfterIntro("Room");
    engine->LoadSceneNow("Intro");
    engine->StepFixed();  // the managers; the intro asks for the room
    engine->StepFixed();  // the room starts
    return engine;
}

}  // namespace tidy::bench
