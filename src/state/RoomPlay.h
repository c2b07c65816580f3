#pragma once
// Whether the room's play runs or stands still, and why. One RoomPlay per
// engine (a service, see tidy/services.h), reached like the other owners of
// the run's state with StateOf<RoomPlay>(engine) (state/GameState.h).
//
// Who may pause the room: only the owners named beside each PauseReason
// below, each setting and clearing its own reason. The room plays when no
// reason is left, so the pause menu closing cannot end a time-out, nor an
// advert's message the start hold. Everyone else reads paused().
//
// The engine's game clock (Clock::game) runs exactly while the room plays:
// waits that must not count paused time wait on it instead of checking
// paused() by hand.

#include <cstdint>

namespace tidy {

class Engine;

// Why the room stands still. Each reason has one owner that sets and clears it.
enum class PauseReason : std::uint8_t {
    startHold,  // RoomScene: before a room starts and for its first seconds
    menu,       // PauseMenu: the pause, more-games and settings pop-ups
    advert,     // VideoRequests: the "no video" message after a video request
    timeOut,    // ExtraTime: the time is up, until extra time is granted
    levelEnd,   // TaskProgress and Item: the last task completes; only the next room starts play again
};

class RoomPlay {
public:
    // Starts held (startHold), with engine's game clock stopped.
    explicit RoomPlay(Engine& engine);
    RoomPlay(const RoomPlay&) = delete;
    RoomPlay& operator=(const RoomPlay&) = delete;

    // Adds reason; the room stands still from now on. Repeating it is harmless.
    void Pause(PauseReason reason);
    // Drops reason; the room plays again once no other reason is left.
    // Dropping a reason that is not set changes nothing.
    void Resume(PauseReason reason);
    // A room starts: every earlier reason goes, the start hold begins.
    void BeginRoom();

    // Whether the room stands still, for any reason.
    bool paused() const { return reasons_ != 0; }
    bool PausedFor(PauseReason reason) const { return (reasons_ & Bit(reason)) != 0; }

private:
    static std::uint8_t Bit(PauseReason r) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(r)); }
    // The game clock follows the pause.
    void Apply();
    Engine& engine_;
    std::uint8_t reasons_ = Bit(PauseReason::startHold);
};

}  // namespace tidy
