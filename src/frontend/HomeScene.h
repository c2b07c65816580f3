#pragma once
// The home screen "Home": play (on to the map), the sound switch, help and
// more-games pop-ups, and the back key's exit action. Sits on the scene's
// main camera object.
//
// Also the few steps that the home screen and the map share: the sound
// button, the click and loading a screen by name.

#include <string_view>

#include "frontend/ScreenController.h"
#include "tidy/engine.h"
#include "tidy/resources.h"
#include "tidy/ui.h"

namespace tidy {

class MenuManager;

// Loads a screen at once; a missing scene file is one log line
// ("Can't load scene: ...") and the current screen stays, since loading it
// anyway would leave no scene at all. False when nothing was loaded.
bool LoadScreen(Engine& engine, std::string_view sceneName);
// The button click of the shared sound manager, when there is one.
void PlayClickSound(Engine& engine);
// The sound button's icon for the current sound switch.
void ShowSoundIcon(const Engine& engine, Image* icon, const SpriteRef& soundOn, const SpriteRef& soundOff);
// The sound button: switches sound the other way through the sound manager
// (stored, every source muted or unmuted), shows the matching icon, then
// clicks, so the click is heard only when sound has just come on.
void ToggleGameSound(Engine& engine, Image* icon, const SpriteRef& soundOn, const SpriteRef& soundOff);
// The scene's pop-up manager: the given one, else the one on "Canvas".
MenuManager* ScreenMenus(Engine& engine, MenuManager* given);

class HomeScene : public Component, public ScreenController {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    SpriteRef SoundOn, SoundOff;         // the sound button's icons
    Handle<Image> BtnSoundIcon;          // the sound button's icon image
    Handle<GameObject> PopUpCrossPromotion;
    Handle<GameObject> PopUpHelp;
    Handle<GameObject> PopUpSettings;    // carries SettingsMenu
    Handle<MenuManager> menuManager;
    Handle<CanvasGroup> BlockAll;        // "Canvas/BlockAll"

    // Seconds between the play button and the map.
    static constexpr double kLoadMapDelaySec = 0.3;

    // One finger at a time, input unblocked, the sound icon, the tutorial
    // state (LoadTutorialProgress).
    void Start() override;

    // Click, then the map kLoadMapDelaySec later; a second press while the
    // map is on its way changes nothing.
    void btnPlayClick();
    // The sound switch (see ToggleGameSound).
    void btnSoundClick();
    // Click, then the cross-promotion / help pop-up.
    void btnMoreGamesClick();
    void btnHelpClick();
    // Click, then closes the help pop-up.
    void btnCloseHelpClick();
    // Click, then the settings pop-up.
    void btnSettingsClick();
    // Click only.
    void ClickSound();
    // The back key's exit action: asks the ads manager for an interstitial
    // (shown if loaded, else loading starts). The game keeps running.
    void ExitGame();
    // exitGame: ExitGame.
    void OnBackKey(BackKeyAction action) override;
    // Shows the sound icon anew: the settings' sound switch may have changed.
    void OnSettingsClosed() override;

    // Timed sequence: waits kLoadMapDelaySec, then loads "Map".
    Task LoadMap();

private:
    void ShowPopUp(GameObject* panel, const char* what);
};

}  // namespace tidy
