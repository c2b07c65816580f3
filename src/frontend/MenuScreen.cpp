#include "frontend/MenuScreen.h"

#include <string>

#include "frontend/MenuManager.h"
#include "sound/SoundManager.h"
#include "state/GameState.h"
#include "state/SceneWiring.h"
#include "tidy/log.h"

namespace tidy {

bool LoadScreen(Engine& engine, std::string_view sceneName) {
    if (std::string error; !SceneAvailable(engine, sceneName, error)) {
        LogError("Can't load scene: " + error);
        return false;
    }
    engine.LoadScene(sceneName);
    return true;
}

void PlayClickSound(Engine& engine) {
    if (SoundManager* sound = SoundManager::Instance(engine)) sound->PlayButtonClick();
}

MenuManager* ScreenMenus(Engine& engine, MenuManager* given) {
    // Each screen has one pop-up manager.
    return given ? given : engine.FindObjectOfType<MenuManager>();
}

const TypeInfo& MenuScreen::StaticType() {
    static const TypeInfo info = MakeType<MenuScreen>(
        "MenuScreen", Field("SoundOn", &MenuScreen::soundOnIcon), Field("SoundOff", &MenuScreen::soundOffIcon),
        Field("BtnSoundIcon", &MenuScreen::soundButtonIcon), Field("PopUpCrossPromotion", &MenuScreen::popUpCrossPromotion),
        Field("menuManager", &MenuScreen::menuManager), Field("BlockAll", &MenuScreen::blockAll),
        Op("btnSoundClick", &MenuScreen::btnSoundClick), Op("ClickSound", &MenuScreen::ClickSound));
    return info;
}

MenuManager* MenuScreen::Menus() { return ScreenMenus(engine(), menuManager.Get()); }

void MenuScreen::ClickThenShow(GameObject* panel, const char* what) {
    ClickSound();
    MenuManager* menus = Menus();
    if (!panel || !menus) {
        LogWarning(Type().name + ": no " + (panel ? "pop-up manager" : what) + "; nothing opens");
        return;
    }
    menus->ShowPopUpMenu(panel);
}

void MenuScreen::CloseShownPopUp(GameObject* panel) {
    if (MenuManager* menus = Menus(); panel && menus && panel->activeSelf()) menus->ClosePopUpMenu(panel);
}

CanvasGroup* MenuScreen::Blocker() {
    ReportUnwired(*this, blockAll);
    return blockAll.Get();
}

void MenuScreen::ShowSoundIcon() {
    if (Image* icon = soundButtonIcon.Get()) icon->sprite = StateOf<SoundSwitches>(engine()).soundOn() != 0 ? soundOnIcon : soundOffIcon;
}

void MenuScreen::btnSoundClick() {
    SoundSwitches& switches = StateOf<SoundSwitches>(engine());
    const bool on = switches.soundOn() == 0;
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->SetSound(on);
    } else {
        // A screen run without the start-up scene: the switch still flips,
        // so the icon and the next screens agree with it.
        LogWarning("Sound button: no sound manager; only the switch changes");
        switches.SetSound(on ? 1 : 0);
    }
    ShowSoundIcon();
    ClickSound();
}

void MenuScreen::ClickSound() { PlayClickSound(engine()); }

void MenuScreen::OnSettingsClosed() { ShowSoundIcon(); }

void MenuScreen::OnSettingsChangedOutside() {
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->ApplyStoredSwitches();
    ShowSoundIcon();
}

}  // namespace tidy
