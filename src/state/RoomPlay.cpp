#include "state/RoomPlay.h"

#include "tidy/engine.h"

namespace tidy {

RoomPlay::RoomPlay(Engine& engine) : engine_(engine) { Apply(); }

void RoomPlay::Pause(PauseReason reason) {
    reasons_ = static_cast<std::uint8_t>(reasons_ | Bit(reason));
    Apply();
}

void RoomPlay::Resume(PauseReason reason) {
    reasons_ = static_cast<std::uint8_t>(reasons_ & ~Bit(reason));
    Apply();
}

void RoomPlay::BeginRoom() {
    reasons_ = Bit(PauseReason::startHold);
    Apply();
}

void RoomPlay::Apply() { engine_.SetGameClockRunning(!paused()); }

}  // namespace tidy
