#include "room/ExtraTime.h"

#include "frontend/MenuManager.h"
#include "room/GameTimer.h"
#include "room/PauseMenu.h"
#include "room/RoomParts.h"
#include "room/VideoRequests.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo ExtraTime::Table() {
    return MakeType<ExtraTime>(
        "ExtraTime", Field("PopUpLevelFailed", &ExtraTime::popUpLevelFailed),
        Field("PopUpWatchVideoForTime", &ExtraTime::popUpWatchVideoForTime), Field("menuManager", &ExtraTime::menuManager),
        Field("BlockAll", &ExtraTime::blockAll), Field("videoBonusTime", &ExtraTime::videoBonusTime),
        Op("btnWatchVideoTime", &ExtraTime::btnWatchVideoTime), Op("btnTimeNoThanksClick", &ExtraTime::btnTimeNoThanksClick),
        Seq("TimeNoThanks", &ExtraTime::TimeNoThanks), Seq("ErrorWatchVideoUnblock", &ExtraTime::ErrorWatchVideoUnblock));
}

void ExtraTime::OutOfTime() {
    StateOf<RoomPlay>(engine()).Pause(PauseReason::timeOut);
    if (!StateOf<VideoOffer>(engine()).videoReady() || videoBonusTime != 0) {
        ShowRoomPopUp(*this, menuManager, popUpLevelFailed);
        return;
    }
    ShowRoomPopUp(*this, menuManager, popUpWatchVideoForTime);
    videoBonusTime += 1;
}

void ExtraTime::btnWatchVideoTime() {
    PlayButtonClick(engine());
    SetInputBlocked(blockAll, true);
    if (VideoRequests* videos = GetComponent<VideoRequests>()) videos->Request(VideoPurpose::extraTime);
    else LogError("ExtraTime on \"" + gameObject().Path() + "\": no VideoRequests beside it to ask for the video");
    StartCoroutine(ErrorWatchVideoUnblock());
}

Task ExtraTime::ErrorWatchVideoUnblock() {
    co_await WaitSeconds(kVideoRequestUnblockSec, Clock::real);
    SetInputBlocked(blockAll, false);
}

void ExtraTime::btnTimeNoThanksClick() {
    PlayButtonClick(engine());
    SetInputBlocked(blockAll, true);
    CloseOffer();
    StartCoroutine(TimeNoThanks());
}

void ExtraTime::CloseOffer() { CloseRoomPopUp(menuManager, popUpWatchVideoForTime); }

void ExtraTime::FailAsDeclined() { StartCoroutine(TimeNoThanks()); }

Task ExtraTime::TimeNoThanks() {
    CloseOffer();
    if (GameTimer* timer = GetComponent<GameTimer>()) timer->StopTimer();
    co_await WaitSeconds(kFailedAfterOfferSec, Clock::real);
    ShowRoomPopUp(*this, menuManager, popUpLevelFailed);
}

void ExtraTime::GrantExtraTime() {
    if (PauseMenu* pause = GetComponent<PauseMenu>()) pause->ResumeAfterDelay(PauseReason::timeOut);
    StateOf<Countdown>(engine()).GrantBonusTime();
    CloseOffer();  // the countdown, never stopped, goes on from there
}

}  // namespace tidy
