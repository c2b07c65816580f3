#pragma once
// The end of the countdown, beside the level timer on the room's main camera
// object: once per room, with a video ready, 60 extra seconds are offered for
// watching it; otherwise (declined, no video, the offer used) the level
// fails. GameTimer keeps the clock; this keeps the conversation with the
// player and the ads that follows it.

#include "tidy/engine.h"

namespace tidy {

class CanvasGroup;
class MenuManager;

class ExtraTime : public Behaviour<ExtraTime> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<GameObject> popUpLevelFailed;        // time is up and no extra time is given
    Handle<GameObject> popUpWatchVideoForTime;  // the offer
    Handle<MenuManager> menuManager;
    Handle<CanvasGroup> blockAll;               // the room's input blocker

    std::int32_t videoBonusTime = 0;  // offers made in this room

    // Seconds the level-failed pop-up waits for the extra-time offer to close.
    static constexpr double kFailedAfterOfferSec = 0.5;
    // The offer's buttons work again this long after a video request that
    // came to nothing (a skipped video sends no answer).
    static constexpr double kVideoRequestUnblockSec = 1.0;

    // The countdown reached 0: the room stops; once per room, with a video
    // ready, extra time is offered, otherwise the level-failed pop-up opens.
    void OutOfTime();
    // Extra-time offer: asks for a rewarded video.
    void btnWatchVideoTime();
    // Extra-time offer: declined; the level fails kFailedAfterOfferSec later.
    void btnTimeNoThanksClick();

    // The video was watched: the countdown goes on from the bonus time.
    void GrantExtraTime();
    // Closes the offer (no video came for it).
    void CloseOffer();
    // The level fails as if the offer was declined.
    void FailAsDeclined();

    // Timed sequence: closes the offer, stops the countdown and opens the
    // level-failed pop-up kFailedAfterOfferSec later.
    Task TimeNoThanks();
    // Timed sequence: releases the input blocker kVideoRequestUnblockSec
    // after a video request.
    Task ErrorWatchVideoUnblock();
};

}  // namespace tidy
