#pragma once
// The home screen "Home": play (on to the map), the sound switch, help and
// more-games pop-ups, and the back key's exit action. Sits on the scene's
// main camera object.

#include "frontend/MenuScreen.h"
#include "tidy/engine.h"

namespace tidy {

class HomeScene : public Behaviour<HomeScene, MenuScreen> {
public:
    static TypeInfo Table();

    Handle<GameObject> popUpHelp;
    Handle<GameObject> popUpSettings;    // carries SettingsMenu

    // Seconds between the play button and the map.
    static constexpr double kLoadMapDelaySec = 0.3;

    // One finger at a time, input unblocked, the sound icon, the tutorial
    // state (LoadTutorialProgress).
    void Start() override;

    // Click, then the map kLoadMapDelaySec later; a second press while the
    // map is on its way changes nothing.
    void btnPlayClick();
    // Click, then the cross-promotion / help pop-up.
    void btnMoreGamesClick();
    void btnHelpClick();
    // Click, then closes the help pop-up.
    void btnCloseHelpClick();
    // Click, then the settings pop-up.
    void btnSettingsClick();
    // The back key's exit action: asks the ads manager for an interstitial
    // (shown if loaded, else loading starts). The game keeps running.
    void ExitGame();
    // exitGame: ExitGame.
    void OnBackKey(BackKeyAction action) override;

    // Timed sequence: waits kLoadMapDelaySec, then loads "Map".
    Task LoadMap();
    const TaskHandle& loadMap() const { return loadMap_; }

private:
    TaskHandle loadMap_;
};

}  // namespace tidy
