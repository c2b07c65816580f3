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
    if (Text* t = txtTimeLeft.Get()) t->text = relaxed ? kRelaxedText : FormatTime(GameData::TimeLeft);
    if (GameObject* clock = clockIcon.Get()) clock->SetActive(!relaxed);
}

void GameTimer::SetBlink(bool on) {
    if (Animator* a = animTimeLeft.Get()) a->SetBool("bTimerBlink", on);
}

void GameTimer::TimerTick() {
    // Read on every tick, so a switch in the room's settings counts at once.
    const bool relaxed = PlayOptions::Current(engine()).relaxedMode;
    if (!RoomScene::bPause && !relaxed) {
        if (!Tutorial::bTutorial) GameData::TimeLeft -= 1;
        if (GameData::TimeLeft <= 0) {
            GameData::TimeLeft = 0;
            // A completing animation may still clear the room; the report
            // waits for a later tick.
            if (!CleaningTool::bCleaning && !Item::bCleaning) {
                gameObject().SendMessage("OutOfTime", {}, true);
                GameData::bOutOfTime = true;
            }
        }
    }
    ShowTime(relaxed);
    const bool lastSeconds = !relaxed && GameData::TimeLeft >= 1 && GameData::TimeLeft <= kWarnSec;
    SetBlink(lastSeconds);
    if (!relaxed && !bTestWatchVideo3Sec && GameData::TimeLeft <= kVideoProbeSec) {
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
    const bool pendingRequest = GameData::bWatchVideoStart;
    GameData::bWatchVideoStart = false;
    ads->IsVideoRewardAvailable();
    GameData::bWatchVideoStart = pendingRequest;
}

void GameTimer::StopTimer() {
    CancelInvoke("TimerTick");
    ShowTime(PlayOptions::Current(engine()).relaxedMode);
    SetBlink(false);
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->Stop_TimeCountdown();
}

}  // namespace tidy
