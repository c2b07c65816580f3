#include "room/ExtraTime.h"

#include "frontend/MenuManager.h"
#include "room/GameTimer.h"
#include "room/PauseMenu.h"
#include "room/RoomParts.h"
#include "room/VideoRequests.h"
#include "state/GameState.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

const TypeInfo& ExtraTime::StaticType() {
    static const TypeInfo info = MakeType<ExtraTime>(
        "ExtraTime", Field("PopUpLevelFailed", &ExtraTime::PopUpLevelFailed),
        Field("PopUpWatchVideoForTime", &ExtraTime::PopUpWatchVideoForTime), Field("menuManager", &ExtraTime::menuManager),
        Field("BlockAll", &ExtraTime::BlockAll), Field("videoBonusTime", &ExtraTime::videoBonusTime),
        Op("btnWatchVideoTime", &ExtraTime::btnWatchVideoTime), Op("btnTimeNoThanksClick", &ExtraTime::btnTimeNoThanksClick),
        Seq("TimeNoThanks", &ExtraTime::TimeNoThanks), Seq("ErrorWatchVideoUnblock", &ExtraTime::ErrorWatchVideoUnblock));
    return info;
}

void ExtraTime::OutOfTime() {
    GameState& state = GameStateOf(engine());
    state.room.paused = true;
    if (!state.soundAndAds.videoReady || videoBonusTime != 0) {
        ShowRoomPopUp(*this, menuManager, PopUpLevelFailed);
        return;
    }
    ShowRoomPopUp(*this, menuManager, PopUpWatchVideoForTime);
    videoBonusTime += 1;
}

void ExtraTime::btnWatchVideoTime() {
    PlayButtonClick(engine());
    SetInputBlocked(BlockAll, true);
    if (VideoRequests* videos = GetComponent<VideoRequests>()) videos->Request(VideoPurpose::extraTime);
    else LogError("ExtraTime on \"" + gameObject().Path() + "\": no VideoRequests beside it to ask for the video");
    StartCoroutine(ErrorWatchVideoUnblock());
}

Task ExtraTime::ErrorWatchVideoUnblock() {
    co_await WaitSeconds(kVideoRequestUnblockSec);
    SetInputBlocked(BlockAll, false);
}

void ExtraTime::btnTimeNoThanksClick() {
    PlayButtonClick(engine());
    SetInputBlocked(BlockAll, true);
    CloseOffer();
    StartCoroutine(TimeNoThanks());
}

void ExtraTime::CloseOffer() { CloseRoomPopUp(menuManager, PopUpWatchVideoForTime); }

void ExtraTime::FailAsDeclined() { StartCoroutine(TimeNoThanks()); }

Task ExtraTime::TimeNoThanks() {
    CloseOffer();
    if (GameTimer* timer = GetComponent<GameTimer>()) timer->StopTimer();
    co_await WaitSeconds(kFailedAfterOfferSec);
    ShowRoomPopUp(*this, menuManager, PopUpLevelFailed);
}

void ExtraTime::GrantExtraTime() {
    RoomState& room = GameStateOf(engine()).room;
    if (PauseMenu* pause = GetComponent<PauseMenu>()) pause->ResumeAfterDelay();
    room.timeLeftSec = room.videoBonusTimeSec;
    room.outOfTime = false;
    CloseOffer();  // the countdown, never stopped, goes on from there
}

}  // namespace tidy
