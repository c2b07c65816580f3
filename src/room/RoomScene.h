#pragma once
// The controller of the room scene, on the main camera object. One scene
// serves all eight rooms; the game state's room number says which to build.

#include <array>
#include <string>
#include <vector>

#include "content/ItemData.h"
#include "frontend/ScreenController.h"
#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class Animator;
class Button;
class CanvasGroup;
class Image;
class MenuManager;
class ParticlesController;
class SpriteRenderer;
class Text;

class RoomScene : public Component, public ScreenController {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    // ---- set in the scene
    Handle<GameObject> PopUpCrossPromotion, PopUpPause, PopUpLevelCompleted, PopUpLevelFailed, PopUpWatchVideoForTime,
        PopUpVideoNotAvailable, PopUpWIN;
    Handle<GameObject> PopUpSettings;  // carries SettingsMenu
    Handle<MenuManager> menuManager;
    SpriteRef SoundOn, SoundOff;
    Handle<Image> BtnSoundIcon;
    Handle<Image> BtnMenuBG;
    Handle<Animator> animMoreOptionsMenu;
    Handle<CanvasGroup> BlockAll;
    Handle<CanvasGroup> HintBg;
    Handle<Image> LevelBg;
    Handle<Animator> animTasks;
    Handle<Text> txtAllTasks, txtCompletedTasks, txtHintsLeft;
    Handle<Image> imgHintsLeft;
    SpriteRef imgHintsLeftOff;
    std::vector<SpriteRef> hintsLeft;  // [0]: hints used up; [1..3]: badges
    Handle<Button> btnHintsLeft;
    std::int32_t videoBonusHints = 0;
    // The item picked up by a tap (tap-to-place), until it is placed or put
    // back; none otherwise.
    Handle<GameObject> tapHeldItem;
    std::int32_t videoBonusTime = 0;
    std::vector<Handle<SpriteRenderer>> HintSprites;
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    bool bHintActivated = false;
    bool bVideoBonusHintActivated = false;
    std::string menuWatchVideoName;
    Handle<ParticlesController> psController;

    // ---- shared across the room's objects and across loads

    // Screen fitting: the room is scaled slightly with the screen's shape.
    void Awake() override;
    // On a desktop the shape changes (fullscreen, a resized window): the
    // fit follows it.
    void LateUpdate() override;
    // The room's whole start-up.
    void Start() override;

    // Scale of the room for a screen of the given shape (16:9 gives 1).
    static float FitScale(float screenWidth, float screenHeight);
    // Resource path of room n's background picture.
    static std::string BackgroundPath(int room) { return "BGCompressed/Room" + std::to_string(room); }

    // The room holds still for its first two seconds.
    Task WaitStart();

    // Delay between the last task and the level-completed (or win) pop-up.
    static constexpr double kEndDelaySec = 1.0;
    // Play goes on this long after the request to go on, so a closing
    // pop-up is out of the way first.
    static constexpr double kUnpauseDelaySec = 0.7;

    // ---- task progress and level end
    // Receives "TaskCompleted" (the finished item's world position): counts
    // the task with sound and particles; the last one clears the room.
    void TaskCompleted(Vec3 itemPos);
    // Timed sequence: stops the countdown, then after kEndDelaySec opens the
    // level-completed pop-up and unlocks the next room (room 8: the win pop-up).
    Task End();
    // Pop-up buttons; each asks for an interstitial and loads at once.
    void btnNextLevelClick();  // "Room" with the next room
    void btnReplayClick();     // "Room" with the same room
    void btnHomeClick();       // "Map"

    // ---- level timer and extra time
    // Seconds the level-failed pop-up waits for the extra-time offer to close.
    static constexpr double kFailedAfterOfferSec = 0.5;
    // The offer's buttons work again this long after a video request that
    // came to nothing (a skipped video sends no answer).
    static constexpr double kVideoRequestUnblockSec = 1.0;
    // Text of the message pop-up when no rewarded video can be shown.
    static constexpr const char* kVideoNotAvailableText = "Video not available at the moment";

    // Receives "OutOfTime" from the level timer: the room stops; once per
    // room, with a video ready, extra time is offered, otherwise the
    // level-failed pop-up opens.
    void OutOfTime();
    // Extra-time offer: asks for a rewarded video ("Time" request).
    void btnWatchVideoTime();
    // Extra-time offer: declined; the level fails kFailedAfterOfferSec later.
    void btnTimeNoThanksClick();
    // OK of the video-not-available message: closes it; play goes on (hint)
    // or the level fails as if the offer was declined (extra time).
    void btnClosePopUpVideoNotAvailable();
    // Receives "FinishWatchingVideo": grants the pending request's reward
    // (an extra hint, or VideoBonusTime seconds).
    void FinishWatchingVideo();
    // Receives "FinishWatchingVideoError": no video for the pending request;
    // the room holds still and tells the player.
    void FinishWatchingVideoError();
    // Timed sequence: closes the offer, stops the countdown and opens the
    // level-failed pop-up kFailedAfterOfferSec later.
    Task TimeNoThanks();
    // Timed sequence: releases the input blocker kVideoRequestUnblockSec
    // after a video request.
    Task ErrorWatchVideoUnblock();
    // Timed sequence: the no-video message once the offer has closed.
    Task DelayErrorMessage();
    // Timed sequence: the hint's no-video message closes itself after
    // kHintErrorCloseSec and play goes on.
    Task CloseHintError();

    // ---- hints
    // No hint with less time left than this (the button does nothing).
    static constexpr int kHintMinTimeLeftSec = 3;
    // How long the overlay stays: a free hint, the tutorial's extra, a video
    // hint's extra.
    static constexpr double kHintShowSec = 2.0;
    static constexpr double kTutorialHintExtraSec = 2.0;
    static constexpr double kVideoHintExtraSec = 3.0;
    // One frame's step before the overlay's next stage, and how long touches
    // stay swallowed after it vanished.
    static constexpr double kHintStepSec = 0.02;
    static constexpr double kHintReleaseSec = 0.5;
    static constexpr double kHintErrorCloseSec = 2.5;

    // Hint button: a free hint while any are left, then the offer of a
    // video hint (up to state.room.videoHints per room).
    void ShowHint();
    // Timed sequence: the overlay with every hint picture, at once; then
    // FadeOutHint.
    Task FadeInHint();
    // Timed sequence: keeps the overlay for its time, hides it, then releases
    // the input; the tutorial's hint ends the tutorial.
    Task FadeOutHint();

    // ---- pause and the options menu
    // The options menu hides itself after this much unpaused time, counted
    // in steps of kMenuAutoHideStepSec.
    static constexpr double kMenuAutoHideSec = 5.0;
    static constexpr double kMenuAutoHideStepSec = 0.5;

    // pauseRoom: btnPauseClick; closeMoreGames: btnCloseMoreAppsClick;
    // closeSettings: btnCloseSettingsClick.
    void OnBackKey(BackKeyAction action) override;
    // SettingsClosed.
    void OnSettingsClosed() override { SettingsClosed(); }
    // Pause button and the back key's pause: pauses and opens the
    // pause pop-up, unless the room is already paused, teaching, animating a
    // task or cleared.
    void btnPauseClick();
    // Resume button of the pause pop-up: closes it; play goes on after
    // kUnpauseDelaySec.
    void btnResumeGameClick();
    // Options-menu button: opens or closes the menu (mirrored while open).
    void btnMenuClick();
    // Sound switch of the options menu: effects on or off, stored under
    // "SoundOn"; the icon follows.
    void btnSoundClick();
    // More-apps button: pauses and opens the more-apps pop-up; the back key
    // closes it.
    void btnMoreAppsClick();
    // Close of the more-apps pop-up (its button or the back key); play goes
    // on after kUnpauseDelaySec.
    void btnCloseMoreAppsClick();
    // The options menu's settings button: pauses and shows the settings
    // pop-up (refused while a task animates, in the tutorial, or once the
    // room is tidy, as the more-games button is).
    void btnSettingsClick();
    // The back key while a settings pop-up is open: closes the topmost.
    void btnCloseSettingsClick();
    // The settings pop-up has closed: the sound icon anew, and play goes on.
    void SettingsClosed();
    // For buttons that only click.
    void ClickSound();
    // Timed sequence: bPause cleared after kUnpauseDelaySec.
    Task DelayPause();
    // Timed sequence: closes the options menu after kMenuAutoHideSec of
    // unpaused play.
    Task AutoHideMoreOptionsMenu();
    // Timed sequence, started by call only (it takes two arguments, so it has
    // no entry in the class table): after timeSec the input blocker's
    // blocking is set to blockRays, its alpha to 1 or 0 with it.
    Task SetBlockAll(double timeSec, bool blockRays);

private:
    void FitToScreen();
    Vec2 fittedFor_;  // screen size in pixels the room was last fitted to
    void CreateTools();
    void CreateItems();
    void FadeOutHint2();
    GameObject* RoomAnchor(const std::string& containerRoot, const std::string& anchor) const;
    void ShowPopUp(const Handle<GameObject>& popUp);
    void ClosePopUp(const Handle<GameObject>& popUp);
    // What the three leaving buttons share: interstitial, (timer stopped),
    // click, input blocked, scene loaded at once.
    void LeaveRoom(const char* scene, bool stopTimer);
    void PlayClick();
    // Names the request, marks it for the ads manager and asks for a video;
    // the answer may come inside the call.
    void RequestVideo(const char* purpose);
    void SetBlocking(bool on);
    // Every hint picture and the overlay to one alpha.
    void SetHintAlpha(float alpha);
    // The hint button's picture (its icon, where it has one).
    Image* HintButtonPicture() const;
    // Starts FadeInHint afresh for a hint now on screen.
    void StartHint();
    void StartDelayPause();
    // Sets the options menu's animator triggers for open or closed.
    void ShowMoreOptionsMenu(bool open);
};

}  // namespace tidy
