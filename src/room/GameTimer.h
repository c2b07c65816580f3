#pragma once
// The room's countdown: one tick a second while the room is not paused,
// shown as minutes and seconds, blinking and ticking in its last ten
// seconds; "OutOfTime" goes to its own object when it reaches 0.
// In relaxed mode (PlayOptions::relaxedMode) the time stands, nothing runs
// out, and the display shows kRelaxedText with the clock icon hidden.

#include "tidy/engine.h"

namespace tidy {

class Text;
class Animator;

class GameTimer : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Text> txtTimeLeft;
    Handle<Animator> animTimeLeft;
    Handle<GameObject> clockIcon;  // hidden in relaxed mode; may be unset
    bool bTestWatchVideo20Sec = false;  // carried; nothing reads it
    bool bTestWatchVideo3Sec = false;   // the video probe of this room has run

    static constexpr double kTickSec = 1.0;
    // The last seconds blink and tick (1..kWarnSec).
    static constexpr int kWarnSec = 10;
    // Seconds left at which the ads manager is asked whether a video is
    // ready, so the time-out knows whether it can offer extra time.
    static constexpr int kVideoProbeSec = 3;
    // Shown instead of the time in relaxed mode.
    static constexpr const char* kRelaxedText = "Relax";

    // "4:45": whole minutes, then two digits of seconds.
    static std::string FormatTime(int seconds);

    // Ticks at once and then every kTickSec; takes the text's animator.
    void Start() override;
    // The repeating tick (by name, for the invocation).
    void TimerTick();
    // Receives "StopTimer": no more ticks in this scene; the display is
    // refreshed once and the blinking and ticking end.
    void StopTimer();

private:
    void ShowTime(bool relaxed);
    void SetBlink(bool on);
    void ProbeVideo();
};

}  // namespace tidy
