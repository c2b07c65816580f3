#pragma once
// Puts a test straight into a moment of play (a few seconds left, no free
// hint, one task to go, rooms already open) without playing up to it.

#include "state/GameState.h"
#include "tidy/engine.h"

namespace tidy {

struct StateForTests {
    static void SetTimeLeft(Engine& e, std::int32_t sec) { StateOf<Countdown>(e).timeLeftSec_ = sec; }
    static void SetHintsLeft(Engine& e, std::int32_t hints) { StateOf<RoomHints>(e).hintsLeft_ = hints; }
    static void SetCompletedTasks(Engine& e, std::int32_t done) { StateOf<RoomTasks>(e).completed_ = done; }
    static void SetLastLevel(Engine& e, std::int32_t room) { StateOf<PlayerProgress>(e).lastLevel_ = room; }
};

}  // namespace tidy
