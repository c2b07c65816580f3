#pragma once
// Pause and the room's options menu, on the room's main camera object: the
// pause button (and the back key's "btnPauseClick"), the options menu that
// slides out and hides itself after five seconds of play, the sound switch,
// the settings and more-apps pop-ups. Going on is always delayed by
// kUnpauseDelaySec so that a closing pop-up is out of the way first.

#include "frontend/ScreenController.h"
#include "state/RoomPlay.h"
#include "tidy/engine.h"
#include "tidy/resources.h"

namespace tidy {

class Animator;
class CanvasGroup;
class Image;
class MenuManager;

class PauseMenu : public Behaviour<PauseMenu>, public ScreenController {
public:
    static TypeInfo Table();
    // Says which of the objects it needs the scene left unset.
    void Start() override;

    // ---- set in the scene
    Handle<GameObject> popUpPause, popUpCrossPromotion;
    Handle<GameObject> popUpSettings;  // carries SettingsMenu
    Handle<MenuManager> menuManager;
    Handle<CanvasGroup> blockAll;      // the room's input blocker
    SpriteRef soundOnIcon, soundOffIcon;       // the sound button's pictures
    Handle<Image> soundButtonIcon;
    Handle<Image> menuButtonBackground;           // the menu button, mirrored while the menu is open
    Handle<Animator> animMoreOptionsMenu;  // triggers "tShow", "tHide"

    // The options menu hides itself after this much unpaused time (on the
    // game clock, which stands still while the room is paused).
    static constexpr double kMenuAutoHideSec = 5.0;

    // The room's back-key actions: pauseRoom (btnPauseClick), closeMoreGames
    // (btnCloseMoreAppsClick), closeSettings (btnCloseSettingsClick).
    void OnBackKey(BackKeyAction action) override;
    // The settings pop-up has closed: the sound icon anew, and play goes on.
    void OnSettingsClosed() override;
    // Another instance saved: its sound switches hold here, the icon follows.
    void OnSettingsChangedOutside() override;
    // Pause button and the back key's pause: pauses and opens the
    // pause pop-up, unless the room is already paused, teaching, animating a
    // task or cleared.
    void btnPauseClick();
    // The application paused (its window lost focus, it went to the
    // background, its page was hidden): the room pauses as by btnPauseClick,
    // and the player resumes it from the pause pop-up.
    void OnApplicationPause(bool paused) override;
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
    // For buttons that only click.
    void ClickSound();

    // kUnpauseDelaySec from now, reason no longer holds the room (it plays
    // on unless another reason still holds it). The owners of the other
    // reasons use it too, so every pop-up is out of the way first.
    void ResumeAfterDelay(PauseReason reason);
    // The sound button shows whether effects are on.
    void ShowSoundIcon();

    // Timed sequence: the pause menu's hold ends after kUnpauseDelaySec.
    Task DelayPause();
    // Timed sequence: reason's hold ends after kUnpauseDelaySec.
    Task DelayResume(PauseReason reason);
    // Timed sequence: closes the options menu after kMenuAutoHideSec of
    // unpaused play.
    Task AutoHideMoreOptionsMenu();
    // Timed sequence, started by call only (it takes two arguments, so it has
    // no entry in the class table): after timeSec the input blocker's
    // blocking is set to blockRays, its alpha to 1 or 0 with it.
    Task SetBlockAll(double timeSec, bool blockRays);
    const TaskHandle& autoHide() const { return autoHide_; }

private:
    TaskHandle autoHide_;
    // Sets the options menu's animator triggers for open or closed.
    void ShowMoreOptionsMenu(bool open);
    // Blocks input now and lets it go after the pop-up's animation.
    void BlockForPopUpAnimation();
};

}  // namespace tidy
