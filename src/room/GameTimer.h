#pragma once
// The room's countdown: one second off for each second of play, counted on
// the game clock (which stands still while the room is paused), shown as
// minutes and seconds, blinking and ticking in its last ten seconds; at 0 it
// tells the ExtraTime beside it that the time is out. While the room stands
// still the display is still refreshed once a (real) second, so the last
// seconds keep ticking and an option switched in the room's settings shows.
// In relaxed mode (PlayOptions::relaxedMode) the time stands, nothing runs
// out, and the display shows kRelaxedText with the calm icon in the clock's
// place.

#include "state/Messages.h"
#include "tidy/engine.h"

namespace tidy {

class Text;
class Animator;

class GameTimer : public Behaviour<GameTimer> {
public:
    static TypeInfo Table();

    Handle<Text> txtTimeLeft;
    Handle<Animator> animTimeLeft;
    Handle<GameObject> clockIcon;  // hidden in relaxed mode; may be unset
    Handle<GameObject> calmIcon;   // shown instead of the clock in relaxed mode; may be unset
    bool videoProbed = false;  // the video probe of this room has run

    static constexpr double kTickSec = 1.0;
    // The last seconds blink and tick (1..kWarnSec).
    static constexpr int kWarnSec = 10;
    // Seconds left at which the ads manager is asked whether a video is
    // ready, so the time-out knows whether it can offer extra time.
    static constexpr int kVideoProbeSec = 3;
    // Shown instead of the time in relaxed mode.
    static constexpr const char* kRelaxedText = Msg("Relax");

    // "4:45": whole minutes, then two digits of seconds.
    static std::string FormatTime(int seconds);

    // Shows the time at once, then counts every kTickSec of play; takes the
    // text's animator.
    void Start() override;
    // One second of play: a second off (not in relaxed mode nor during the
    // tutorial), the time-out reported at 0, the display refreshed.
    void TimerTick();
    // No more ticks in this scene (the room is cleared, left, or failed);
    // the display is refreshed once and the blinking and ticking end.
    void StopTimer();
    // The countdown runs (StopTimer ends it).
    bool running() const { return countdown_.Running(); }

private:
    Task CountDown();
    Task RefreshWhileStill();
    // The time, its blinking, the video probe and the last seconds' tick.
    void Refresh();
    void ShowTime(bool relaxed);
    void SetBlink(bool on);
    void ProbeVideo();
    // The time is out: the extra-time offer decides what follows.
    void ReportOutOfTime();

    TaskHandle countdown_;           // on the game clock
    TaskHandle refreshWhileStill_;   // on the real clock
    bool refreshedThisSecond_ = false;
};

}  // namespace tidy
