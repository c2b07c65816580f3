#include "room/Hints.h"

#include "room/PauseMenu.h"
#include "room/RoomParts.h"
#include "room/TutorialRules.h"
#include "room/VideoRequests.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo Hints::Table() {
    return MakeType<Hints>(
        "Hints", Field("HintBg", &Hints::hintBackground), Field("BlockAll", &Hints::blockAll),
        Field("btnHintsLeft", &Hints::btnHintsLeft), Field("hintButtonIcon", &Hints::hintButtonIcon), Field("imgHintsLeft", &Hints::imgHintsLeft),
        Field("txtHintsLeft", &Hints::txtHintsLeft), Field("hintsLeft", &Hints::hintsLeft),
        Field("imgHintsLeftOff", &Hints::imgHintsLeftOff), Field("videoBonusHints", &Hints::videoBonusHints),
        Field("HintSprites", &Hints::hintSprites), Field("bHintActivated", &Hints::hintShowing),
        Field("bVideoBonusHintActivated", &Hints::videoBonusHintShowing), Op("ShowHint", &Hints::ShowHint),
        Seq("FadeInHint", &Hints::FadeInHint), Seq("FadeOutHint", &Hints::FadeOutHint));
}

// ------------------------------------------------------------------ set-up

void Hints::ShowBadge() {
    const int left = StateOf<RoomHints>(engine()).hintsLeft();
    if (Image* badge = imgHintsLeft.Get(); badge && left >= 0 && left < static_cast<int>(hintsLeft.size()))
        badge->sprite = hintsLeft[static_cast<std::size_t>(left)];
}

void Hints::ClearPictures() { hintSprites.clear(); }

void Hints::AddPicture(SpriteRenderer* picture) {
    if (!picture) return;
    picture->sortingLayerName = "HINT";
    hintSprites.emplace_back(picture);
}

void Hints::HideOverlay() {
    SetHintAlpha(0);
    if (CanvasGroup* hint = hintBackground.Get()) hint->gameObject().SetActive(false);
}

// ------------------------------------------------------------------ hints

Image* Hints::HintButtonPicture() const {
    // The round button carries its picture on a child; the badge and count
    // are drawn over it.
    if (Image* icon = hintButtonIcon.Get()) return icon;
    Button* b = btnHintsLeft.Get();
    return b ? b->GetComponent<Image>() : nullptr;
}

void Hints::SetHintAlpha(float alpha) {
    for (auto& h : hintSprites)
        if (SpriteRenderer* r = h.Get()) r->color = {1, 1, 1, alpha};
    if (CanvasGroup* hint = hintBackground.Get()) hint->alpha = alpha;
}

void Hints::StartHint() {
    fadeIn_.Stop();
    fadeOut_.Stop();
    hintShowing = true;
    fadeIn_ = StartCoroutine(FadeInHint());
}

void Hints::ShowHintsLeft(int left) {
    if (left != 0) {
        if (Text* t = txtHintsLeft.Get()) t->text = std::to_string(left);
        if (Image* badge = imgHintsLeft.Get(); badge && left < static_cast<int>(hintsLeft.size()))
            badge->sprite = hintsLeft[static_cast<std::size_t>(left)];
        return;
    }
    if (Image* picture = HintButtonPicture(); picture && !hintsLeft.empty()) picture->sprite = hintsLeft[0];
    if (Image* badge = imgHintsLeft.Get()) badge->SetEnabled(false);
    if (Text* t = txtHintsLeft.Get()) t->text.clear();  // no count beside the video offer
}

void Hints::ShowHint() {
    if (StateOf<Countdown>(engine()).timeLeftSec() < kHintMinTimeLeftSec) return;
    // Nothing of the room may move while it holds still (start, pause, a
    // video's answer, the last task).
    if (StateOf<RoomPlay>(engine()).paused()) return;
    PlayButtonClick(engine());
    RoomHints& hints = StateOf<RoomHints>(engine());
    if (hints.hintsLeft() >= 1 && !hintShowing) {
        // The tutorial's hint is free.
        if (!StateOf<TutorialState>(engine()).active()) hints.UseFreeHint();
        else RecordHintPressed(engine());
        ShowHintsLeft(hints.hintsLeft());
        StartHint();
    } else if (hints.hintsLeft() == 0 && !hintShowing && videoBonusHints < hints.videoHints()) {
        if (VideoRequests* videos = GetComponent<VideoRequests>()) videos->Request(VideoPurpose::extraHint);
        else LogError("Hints on \"" + gameObject().Path() + "\": no VideoRequests beside it to ask for the video");
    }
}

void Hints::GrantVideoHint() {
    videoBonusHints += 1;
    if (videoBonusHints >= StateOf<RoomHints>(engine()).videoHints()) {
        if (Button* b = btnHintsLeft.Get()) b->interactable = false;
        if (Image* picture = HintButtonPicture()) picture->sprite = imgHintsLeftOff;
    }
    // The countdown ran on under the video; if it ran out meanwhile the room
    // must stay stopped under its time-out pop-up.
    if (!StateOf<Countdown>(engine()).outOfTime())
        if (PauseMenu* pause = GetComponent<PauseMenu>()) pause->ResumeAfterDelay(PauseReason::advert);
    videoBonusHintShowing = true;
    StartHint();
}

Task Hints::FadeInHint() {
    SetInputBlocked(blockAll, true);
    if (CanvasGroup* hint = hintBackground.Get()) hint->gameObject().SetActive(true);
    SetHintAlpha(1);
    co_await WaitSeconds(kHintStepSec, Clock::real);
    fadeOut_ = StartCoroutine(FadeOutHint());
}

Task Hints::FadeOutHint() {
    co_await WaitSeconds(kHintShowSec, Clock::real);
    if (TutorialHintShowing(engine())) co_await WaitSeconds(kTutorialHintExtraSec, Clock::real);
    if (videoBonusHintShowing) {
        co_await WaitSeconds(kVideoHintExtraSec, Clock::real);
        videoBonusHintShowing = false;
    }
    SetHintAlpha(0);
    co_await WaitSeconds(kHintStepSec, Clock::real);
    co_await WaitSeconds(kHintReleaseSec, Clock::real);
    if (CanvasGroup* hint = hintBackground.Get()) hint->gameObject().SetActive(false);
    hintShowing = false;
    SetInputBlocked(blockAll, false);
    if (TutorialHintShowing(engine())) FinishTutorial(engine(), engine().settings());
}

}  // namespace tidy
