#include "state/GameState.h"

#include <cassert>
#include <memory>

#include "tidy/engine.h"

namespace tidy {

GameState& GameStateOf(Engine& engine) {
    GameState* state = engine.services().Find<GameState>();
    assert(state && "the game's types were not registered on this engine");
    return *state;
}

const GameState& GameStateOf(const Engine& engine) {
    const GameState* state = engine.services().Find<GameState>();
    assert(state && "the game's types were not registered on this engine");
    return *state;
}

void AddGameState(Engine& engine) {
    if (!engine.services().Find<GameState>()) engine.services().Add(std::make_unique<GameState>());
}

}  // namespace tidy
