#include "state/GameState.h"

#include <cassert>
#include <memory>

#include "state/RoomPlay.h"
#include "tidy/engine.h"

namespace tidy {

GameState& GameStateOf(Engine& engine) { return engine.services().Get<GameState>(); }

const GameState& GameStateOf(const Engine& engine) { return engine.services().Get<GameState>(); }

void AddGameState(Engine& engine) {
    engine.services().AddOnce<GameState>([] { return std::make_unique<GameState>(); });
    engine.services().AddOnce<RoomPlay>([&engine] { return std::make_unique<RoomPlay>(engine); });
}

}  // namespace tidy
