#include "room/VideoRequests.h"

#include "frontend/MenuManager.h"
#include "room/ExtraTime.h"
#include "room/Hints.h"
#include "room/PauseMenu.h"
#include "room/RoomParts.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo VideoRequests::Table() {
    return MakeType<VideoRequests>(
        "VideoRequests", Field("menuManager", &VideoRequests::menuManager),
        Field("PopUpVideoNotAvailable", &VideoRequests::popUpVideoNotAvailable),
        Field("pendingVideo", &VideoRequests::pendingVideo),
        Op("btnClosePopUpVideoNotAvailable", &VideoRequests::btnClosePopUpVideoNotAvailable),
        Seq("DelayErrorMessage", &VideoRequests::DelayErrorMessage), Seq("CloseHintError", &VideoRequests::CloseHintError));
}

namespace {
// The request's name in the log: "ERROR " and it tells which request found
// no video.
const char* PurposeName(VideoPurpose purpose) {
    switch (purpose) {
        case VideoPurpose::extraTime: return "Time";
        case VideoPurpose::extraHint: return "HintsButton";
        case VideoPurpose::none: break;
    }
    return "";
}
}  // namespace

void VideoRequests::Start() {
    if (AdsManager* ads = AdsManager::Instance(engine())) Listen(*ads);
}

void VideoRequests::Listen(AdsManager& ads) {
    ads.SetVideoListener(*this);
    registeredWith_ = Handle<AdsManager>(&ads);
}

void VideoRequests::OnDestroy() {
    if (AdsManager* ads = registeredWith_.Get()) ads->RemoveVideoListener(*this);
}

void VideoRequests::Request(VideoPurpose purpose) {
    pendingVideo = purpose;
    StateOf<VideoOffer>(engine()).Asked();
    if (AdsManager* ads = AdsManager::Instance(engine())) {
        if (registeredWith_.Get() != ads) Listen(*ads);  // a manager that came after the room
        ads->IsVideoRewardAvailable();  // may answer inside the call
        return;
    }
    // Without an ads manager no answer would ever come: the same as no video.
    LogError("VideoRequests on \"" + gameObject().Path() + "\": no ads manager for the \"" + PurposeName(purpose) + "\" video");
    OnRewardedVideoUnavailable();
}

void VideoRequests::OnRewardedVideoWatched() {
    const VideoPurpose purpose = pendingVideo;
    pendingVideo = VideoPurpose::none;
    if (purpose == VideoPurpose::extraHint) {
        if (Hints* hints = GetComponent<Hints>()) hints->GrantVideoHint();
    } else if (purpose == VideoPurpose::extraTime) {
        if (ExtraTime* extraTime = GetComponent<ExtraTime>()) extraTime->GrantExtraTime();
    }
}

void VideoRequests::OnRewardedVideoUnavailable() {
    LogInfo(std::string("ERROR ") + PurposeName(pendingVideo));
    // An answer nobody waits for must not stop the room: nothing would ever
    // let it go on again.
    if (pendingVideo == VideoPurpose::none) return;
    StateOf<RoomPlay>(engine()).Pause(PauseReason::advert);
    if (pendingVideo == VideoPurpose::extraHint) {
        ShowNoVideoMessage();
        pendingVideo = VideoPurpose::none;
        closeHintError_ = StartCoroutine(CloseHintError());
    } else if (pendingVideo == VideoPurpose::extraTime) {
        if (ExtraTime* extraTime = GetComponent<ExtraTime>()) extraTime->CloseOffer();
        StartCoroutine(DelayErrorMessage());  // the request stays until the message is closed
    }
}

void VideoRequests::ShowNoVideoMessage() {
    if (MenuManager* menus = menuManager.Get()) menus->ShowPopUpMessage("", kVideoNotAvailableText);
}

Task VideoRequests::DelayErrorMessage() {
    co_await WaitSeconds(kOfferCloseSec, Clock::real);
    ShowNoVideoMessage();
}

Task VideoRequests::CloseHintError() {
    co_await WaitSeconds(kHintErrorCloseSec, Clock::real);
    if (PauseMenu* pause = GetComponent<PauseMenu>()) pause->ResumeAfterDelay(PauseReason::advert);
    CloseRoomPopUp(menuManager, popUpVideoNotAvailable);
}

void VideoRequests::btnClosePopUpVideoNotAvailable() {
    closeHintError_.Stop();
    PlayButtonClick(engine());
    CloseRoomPopUp(menuManager, popUpVideoNotAvailable);
    if (pendingVideo == VideoPurpose::extraTime) {
        // No video for extra time: the level fails as if declined, and the
        // room stays stopped under the level-failed pop-up.
        if (ExtraTime* extraTime = GetComponent<ExtraTime>()) extraTime->FailAsDeclined();
        pendingVideo = VideoPurpose::none;
        return;
    }
    if (PauseMenu* pause = GetComponent<PauseMenu>()) pause->ResumeAfterDelay(PauseReason::advert);
}

}  // namespace tidy
