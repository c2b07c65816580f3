#include "frontend/MenuScreen.h"

#include <string>

#include "frontend/MenuManager.h"
#include "sound/SoundManager.h"
#include "state/GameState.h"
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
    if (SoundManager* sound = SoundManager::Instance(engine)) sound->Play_ButtonClick();
}

MenuManager* ScreenMenus(Engine& engine, MenuManager* given) {
    if (given) return given;
    GameObject* canvas = engine.Find("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

const TypeInfo& MenuScreen::StaticType() {
    static const TypeInfo info = MakeType<MenuScreen>(
        "MenuScreen", Field("SoundOn", &MenuScreen::SoundOn), Field("SoundOff", &MenuScreen::SoundOff),
        Field("BtnSoundIcon", &MenuScreen::BtnSoundIcon), Field("PopUpCrossPromotion", &MenuScreen::PopUpCrossPromotion),
        Field("menuManager", &MenuScreen::menuManager), Field("BlockAll", &MenuScreen::BlockAll),
        Op("btnSoundClick", &MenuScreen::btnSoundClick), Op("ClickSound", &MenuScreen::ClickSound));
    return info;
}

MenuManager* MenuScreen::Menus() { return ScreenMenus(engine(), menuManager.Get()); }

CanvasGroup* MenuScreen::FindBlocker(std::string_view screen) {
    GameObject* blocker = engine().Find("Canvas/BlockAll");
    BlockAll = blocker ? blocker->GetComponent<CanvasGroup>() : nullptr;
    if (!BlockAll) LogWarning(std::string(screen) + ": no input blocker at \"Canvas/BlockAll\"");
    return BlockAll.Get();
}

void MenuScreen::ShowSoundIcon() {
    if (Image* icon = BtnSoundIcon.Get()) icon->sprite = GameStateOf(engine()).soundAndAds.soundOn != 0 ? SoundOn : SoundOff;
}

void MenuScreen::btnSoundClick() {
    std::int32_t& soundOn = GameStateOf(engine()).soundAndAds.soundOn;
    const bool on = soundOn == 0;
    if (SoundManager* sound = SoundManager::Instance(engine())) {
        sound->SetSound(on);
    } else {
        // A screen run without the start-up scene: the switch still flips,
        // so the icon and the next screens agree with it.
        LogWarning("Sound button: no sound manager; only the switch changes");
        soundOn = on ? 1 : 0;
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
