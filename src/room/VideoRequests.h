#pragma once
// The room's rewarded-video requests, on the room's main camera object: what
// the pending request is for (extra time or an extra hint), the answer of
// the ads manager, handed to the part of the room that asked, and the
// message that tells the player when no video is there.

#include "ads/AdsManager.h"
#include "state/Messages.h"
#include "tidy/engine.h"

namespace tidy {

class MenuManager;

class VideoRequests : public Behaviour<VideoRequests>, public RewardedVideoListener {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<MenuManager> menuManager;
    Handle<GameObject> popUpVideoNotAvailable;  // the pop-up ShowPopUpMessage opens

    // What the pending request is for; none when nothing is asked.
    VideoPurpose pendingVideo = VideoPurpose::none;

    // Text of the message pop-up when no rewarded video can be shown.
    static constexpr const char* kVideoNotAvailableText = Msg("Video not available at the moment");
    // The hint's no-video message closes itself this long after it opened.
    static constexpr double kHintErrorCloseSec = 2.5;
    // The extra-time offer's close animation, before the no-video message.
    static constexpr double kOfferCloseSec = 0.5;

    // Registers with the ads manager for the answers.
    void Start() override;
    void OnDestroy() override;

    // Asks for a video for purpose and marks the request for the ads
    // manager; the answer may come inside the call.
    void Request(VideoPurpose purpose);

    // The ads manager's answers.
    void OnRewardedVideoWatched() override;
    void OnRewardedVideoUnavailable() override;

    // OK of the no-video message: closes it; play goes on (hint) or the
    // level fails as if the extra time was declined.
    void btnClosePopUpVideoNotAvailable();
    // Timed sequence: the no-video message once the offer has closed.
    Task DelayErrorMessage();
    // Timed sequence: the hint's no-video message closes itself after
    // kHintErrorCloseSec and play goes on.
    Task CloseHintError();
    const TaskHandle& closeHintError() const { return closeHintError_; }

private:
    TaskHandle closeHintError_;
    void ShowNoVideoMessage();
    // The answers of ads come here from now on.
    void Listen(AdsManager& ads);
    Handle<AdsManager> registeredWith_;
};

}  // namespace tidy
