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
    Refresh();
    countdown_ = StartCoroutine(CountDown());
    refreshWhileStill_ = StartCoroutine(RefreshWhileStill());
}

Task GameTimer::CountDown() {
    while (true) {
        co_await WaitSeconds(kTickSec, Clock::game);  // paused time does not count
        TimerTick();
    }
}

Task GameTimer::RefreshWhileStill() {
    // Each second the countdown did not refresh (the room stands still) the
    // display is refreshed all the same: the last seconds go on ticking and
    // a switch made in the paused room's settings shows.
    while (true) {
        co_await WaitSeconds(kTickSec, Clock::real);
        if (!refreshedThisSecond_) Refresh();
        refreshedThisSecond_ = false;
    }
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
    // Read on every tick, so a switch in the room's settings counts at once.
    if (!PlayOptions::Current(engine()).relaxedMode) {
        Countdown& countdown = StateOf<Countdown>(engine());
        if (!StateOf<TutorialState>(engine()).active()) countdown.TickSecond();
        if (countdown.expired()) {
            // A completing animation may still clear the room; the report
            // waits for a later tick.
            const Handling& handling = StateOf<Handling>(engine());
            if (!handling.toolAnimating() && !handling.itemAnimating()) ReportOutOfTime();
        }
    }
    Refresh();
}

void GameTimer::Refresh() {
    refreshedThisSecond_ = true;
    const bool relaxed = PlayOptions::Current(engine()).relaxedMode;
    const std::int32_t left = StateOf<Countdown>(engine()).timeLeftSec();
    ShowTime(relaxed);
    const bool lastSeconds = !relaxed && left >= 1 && left <= kWarnSec;
    SetBlink(lastSeconds);
    if (!relaxed && !videoProbed && left <= kVideoProbeSec) {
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
    countdown_.Stop();
    refreshWhileStill_.Stop();
    ShowTime(PlayOptions::Current(engine()).relaxedMode);
    SetBlink(false);
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->StopTimeCountdown();
}

}  // namespace tidy
