#include "room/GameTimer.h"

#include "ads/AdsManager.h"
#include "room/ExtraTime.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"

namespace tidy {

TypeInfo GameTimer::Table() {
    return MakeType<GameTimer>(
        "GameTimer", Field("txtTimeLeft", &GameTimer::txtTimeLeft), Field("animTimeLeft", &GameTimer::animTimeLeft),
        Field("clockIcon", &GameTimer::clockIcon), Field("calmIcon", &GameTimer::calmIcon),
        Field("videoProbed", &GameTimer::videoProbed), Op("TimerTick", &GameTimer::TimerTick));
}

std::string GameTimer::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

void GameTimer::Start() {
    if (Text* t = txtTimeLeft.Get()) animTimeLeft = t->GetComponent<Animator>();
    InvokeRepeating("TimerTick", 0, kTickSec);
}

void GameTimer::ShowTime(bool relaxed) {
    if (Text* t = txtTimeLeft.Get()) t->text = relaxed ? kRelaxedText : FormatTime(StateOf<Countdown>(engine()).timeLeftSec());
    if (GameObject* clock = clockIcon.Get()) clock->SetActive(!relaxed);
    if (GameObject* calm = calmIcon.Get()) calm->SetActive(relaxed);
}

void GameTimer::SetBlink(bool on) {
    if (Animator* a = animTimeLeft.Get()) a->SetBool("bTimerBlink", on);
}

void GameTimer::TimerTick() {
    Countdown& countdown = StateOf<Countdown>(engine());
    // Read on every tick, so a switch in the room's settings counts at once.
    const bool relaxed = PlayOptions::Current(engine()).relaxedMode;
    if (!RoomPlayOf(engine()).paused() && !relaxed) {
        if (!StateOf<TutorialState>(engine()).active()) countdown.TickSecond();
        if (countdown.expired()) {
            // A completing animation may still clear the room; the report
            // waits for a later tick.
            const Handling& handling = StateOf<Handling>(engine());
            if (!handling.toolAnimating() && !handling.itemAnimating()) ReportOutOfTime();
        }
    }
    ShowTime(relaxed);
    const bool lastSeconds = !relaxed && countdown.timeLeftSec() >= 1 && countdown.timeLeftSec() <= kWarnSec;
    SetBlink(lastSeconds);
    if (!relaxed && !videoProbed && countdown.timeLeftSec() <= kVideoProbeSec) {
        videoProbed = true;
        ProbeVideo();
    }
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        if (lastSeconds) sound->PlayTimeCountdown();
        else sound->StopTimeCountdown();
    }
}

void GameTimer::ReportOutOfTime() {
    if (ExtraTime* extraTime = GetComponent<ExtraTime>()) extraTime->OutOfTime();
    else LogError("GameTimer on \"" + gameObject().Path() + "\": no ExtraTime beside it to take the time-out");
    StateOf<Countdown>(engine()).RunOut();
}

void GameTimer::ProbeVideo() {
    // Only a refresh of bWatchVideoReady: an earlier request of this room (an
    // extra hint) must not be acted on again, showing a video or an error
    // nobody asked for now.
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->RefreshVideoReady();
}

void GameTimer::StopTimer() {
    CancelInvoke("TimerTick");
    ShowTime(PlayOptions::Current(engine()).relaxedMode);
    SetBlink(false);
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->StopTimeCountdown();
}

}  // namespace tidy
