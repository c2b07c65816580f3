#include "state/GameState.h"

#include <cassert>
#include <memory>

#include "content/RoomData.h"
#include "state/RoomPlay.h"
#include "state/Screens.h"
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

std::size_t RoomTasks::SlotIndex(int slot) {
    assert(slot >= 1 && slot <= 3 && "tool slots are 1..3");
    return static_cast<std::size_t>(slot - 1);
}

void RoomHints::UseFreeHint() {
    assert(hintsLeft_ > 0 && "no free hint left");
    hintsLeft_ -= 1;
}


namespace {
template <class... Owners>
void AddFresh(Engine& engine) {
    (engine.services().AddOnce<Owners>([] { return std::make_unique<Owners>(); }), ...);
}
}  // namespace

void AddGameState(Engine& engine) {
    AddFresh<CurrentRoom, Countdown, RoomTasks, RoomHints, Handling, TutorialState, PlayerProgress, FrontEnd, SoundSwitches,
             VideoOffer, RunInstance<SoundManager>, RunInstance<AdsManager>>(engine);
    engine.services().AddOnce<RoomPlay>([&engine] { return std::make_unique<RoomPlay>(engine); });
}

bool ScreenHere(Engine& engine, std::string_view sceneName) {
    return engine.resources().packages().ProgressOf("scenes/" + std::string(sceneName) + ".json").here;
}

bool ChosenRoomHere(Engine& engine) {
    return ScreenHere(engine, ScreenName(Screen::room)) && ScreenHere(engine, ScreenName(Screen::map)) &&
           RoomContentProgress(engine.resources(), StateOf<CurrentRoom>(engine).number()).here;
}

}  // namespace tidy
