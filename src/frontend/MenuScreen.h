#pragma once
// What the home screen and the map share: a sound button, a cross-promotion
// pop-up, the scene's pop-up manager and input blocker, and the few steps
// around them (a click, loading a screen by name). Each screen's controller
// derives from MenuScreen and sits on the scene's main camera object.

#include <string_view>

#include "frontend/ScreenController.h"
#include "state/Screens.h"
#include "tidy/engine.h"
#include "tidy/resources.h"
#include "tidy/ui.h"

namespace tidy {

class MenuManager;

// Loads a screen at once; a missing scene file is one log line
// ("Can't load scene: ...") and the current screen stays, since loading it
// anyway would leave no scene at all. False when nothing was loaded.
bool LoadScreen(Engine& engine, std::string_view sceneName);
inline bool LoadScreen(Engine& engine, Screen screen) { return LoadScreen(engine, ScreenName(screen)); }
// The button click of the shared sound manager, when there is one.
void PlayClickSound(Engine& engine);
// The scene's pop-up manager: the given one, else the screen's only one.
MenuManager* ScreenMenus(Engine& engine, MenuManager* given);

class MenuScreen : public Component, public ScreenController {
public:
    static const TypeInfo& StaticType();

    SpriteRef soundOnIcon, soundOffIcon;         // the sound button's icons
    Handle<Image> soundButtonIcon;          // the sound button's icon image
    Handle<GameObject> popUpCrossPromotion;
    Handle<MenuManager> menuManager;
    Handle<CanvasGroup> blockAll;        // "Canvas/BlockAll"

    // The sound button: switches sound the other way through the sound
    // manager (stored, every source muted or unmuted), shows the matching
    // icon, then clicks, so the click is heard only when sound has just
    // come on.
    void btnSoundClick();
    // Click only.
    void ClickSound();
    // Shows the sound icon anew: the settings' sound switch may have changed.
    void OnSettingsClosed() override;
    // Another instance saved: its sound switches hold here, the icon follows.
    void OnSettingsChangedOutside() override;

protected:
    // The scene's pop-up manager (menuManager, else the one on "Canvas").
    MenuManager* Menus();
    // A pop-up's button: click, then opens panel through Menus(); either
    // missing is one log line naming the screen and `what` the panel is, and
    // nothing opens.
    void ClickThenShow(GameObject* panel, const char* what);
    // Closes panel through Menus() when it shows: closing a hidden panel
    // would still pop somebody's back-key entry.
    void CloseShownPopUp(GameObject* panel);
    // blockAll, as the scene set it; null (and a log line naming the scene
    // and field) when it is unset.
    CanvasGroup* Blocker();
    // The sound button's icon for the current sound switch.
    void ShowSoundIcon();
};

}  // namespace tidy
