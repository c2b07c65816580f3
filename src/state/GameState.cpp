#include "state/GameState.h"

#include <cassert>
#include <memory>

#include "state/RoomPlay.h"
#include "tidy/engine.h"

namespace tidy {

void TutorialState::CompleteTurn(TutorialPhase turn) {
    if (phase_ != turn) return;
    switch (turn) {
        case TutorialPhase::toolTurn: phase_ = TutorialPhase::toolDone; break;
        case TutorialPhase::tapTurn: phase_ = TutorialPhase::tapDone; break;
        case TutorialPhase::dragTurn: phase_ = TutorialPhase::dragDone; break;
        case TutorialPhase::hintTurn: phase_ = TutorialPhase::hintShown; break;
        default: assert(false && "CompleteTurn takes a player's turn"); break;
    }
}

GameState& GameStateOf(Engine& engine) { return engine.services().Get<GameState>(); }

const GameState& GameStateOf(const Engine& engine) { return engine.services().Get<GameState>(); }

void AddGameState(Engine& engine) {
    engine.services().AddOnce<GameState>([] { return std::make_unique<GameState>(); });
    engine.services().AddOnce<RoomPlay>([&engine] { return std::make_unique<RoomPlay>(engine); });
}

}  // namespace tidy
