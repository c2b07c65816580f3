#include "room/GameTimer.h"

#include "ads/AdsManager.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/RoomScene.h"
#include "room/Tutorial.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy {

const TypeInfo& GameTimer::StaticType() {
    static const TypeInfo info = MakeType<GameTimer>(
        "GameTimer", Field("txtTimeLeft", &GameTimer::txtTimeLeft), Field("animTimeLeft", &GameTimer::animTimeLeft),
        Field("clockIcon", &GameTimer::clockIcon),
        Field("bTestWatchVideo20Sec", &GameTimer::bTestWatchVideo20Sec),
        Field("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec), Op("TimerTick", &GameTimer::TimerTick),
        Op("StopTimer", &GameTimer::StopTimer));
    return info;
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
    if (Text* t = txtTimeLeft.Get()) t->text = relaxed ? kRelaxedText : FormatTime(GameStateOf(engine()).room.timeLeftSec);
    if (GameObject* clock = clockIcon.Get()) clock->SetActive(!relaxed);
}

void GameTimer::SetBlink(bool on) {
    if (Animator* a = animTimeLeft.Get()) a->SetBool("bTimerBlink", on);
}

void GameTimer::TimerTick() {
    // Read on every tick, so a switch in the room's settings counts at once.
    const bool relaxed = PlayOptions::Current(engine()).relaxedMode;
    if (!GameStateOf(engine()).room.paused && !relaxed) {
        if (!GameStateOf(engine()).tutorial.active) GameStateOf(engine()).room.timeLeftSec -= 1;
        if (GameStateOf(engine()).room.timeLeftSec <= 0) {
            GameStateOf(engine()).room.timeLeftSec = 0;
            // A completing animation may still clear the room; the report
            // waits for a later tick.
            if (!GameStateOf(engine()).handling.toolAnimating && !GameStateOf(engine()).handling.itemAnimating) {
                gameObject().SendMessage("OutOfTime", {}, true);
                GameStateOf(engine()).room.outOfTime = true;
            }
        }
    }
    ShowTime(relaxed);
    const bool lastSeconds = !relaxed && GameStateOf(engine()).room.timeLeftSec >= 1 && GameStateOf(engine()).room.timeLeftSec <= kWarnSec;
    SetBlink(lastSeconds);
    if (!relaxed && !bTestWatchVideo3Sec && GameStateOf(engine()).room.timeLeftSec <= kVideoProbeSec) {
        LogInfo("test10s");
        bTestWatchVideo3Sec = true;
        ProbeVideo();
    }
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        if (lastSeconds) sound->Play_TimeCountdown();
        else sound->Stop_TimeCountdown();
    }
}

void GameTimer::ProbeVideo() {
    AdsManager* ads = AdsManager::Instance(engine());
    if (!ads) return;
    // The probe only refreshes bWatchVideoReady: an earlier request of this
    // room (an extra hint) must not be acted on again, showing a video or an
    // error nobody asked for now.
    const bool pendingRequest = GameStateOf(engine()).soundAndAds.videoStarted;
    GameStateOf(engine()).soundAndAds.videoStarted = false;
    ads->IsVideoRewardAvailable();
    GameStateOf(engine()).soundAndAds.videoStarted = pendingRequest;
}

void GameTimer::StopTimer() {
    CancelInvoke("TimerTick");
    ShowTime(PlayOptions::Current(engine()).relaxedMode);
    SetBlink(false);
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->Stop_TimeCountdown();
}

}  // namespace tidy
