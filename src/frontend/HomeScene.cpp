#include "frontend/HomeScene.h"

#include <string>

#include "ads/AdsManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SettingsMenu.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "tidy/device.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "state/GameState.h"

namespace tidy {

// ------------------------------------------------------------------ shared steps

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

void ShowSoundIcon(const Engine& engine, Image* icon, const SpriteRef& soundOn, const SpriteRef& soundOff) {
    if (icon) icon->sprite = GameStateOf(engine).soundAndAds.soundOn != 0 ? soundOn : soundOff;
}

void ToggleGameSound(Engine& engine, Image* icon, const SpriteRef& soundOn, const SpriteRef& soundOff) {
    const bool on = GameStateOf(engine).soundAndAds.soundOn == 0;
    if (SoundManager* sound = SoundManager::Instance(engine)) {
        sound->SetSound(on);
    } else {
        // A screen run without the start-up scene: the switch still flips,
        // so the icon and the next screens agree with it.
        LogWarning("Sound button: no sound manager; only the switch changes");
        GameStateOf(engine).soundAndAds.soundOn = on ? 1 : 0;
    }
    ShowSoundIcon(engine, icon, soundOn, soundOff);
    PlayClickSound(engine);
}

MenuManager* ScreenMenus(Engine& engine, MenuManager* given) {
    if (given) return given;
    GameObject* canvas = engine.Find("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

// ------------------------------------------------------------------ HomeScene

const TypeInfo& HomeScene::StaticType() {
    static const TypeInfo info = MakeType<HomeScene>(
        "HomeScene", Field("SoundOn", &HomeScene::SoundOn), Field("SoundOff", &HomeScene::SoundOff),
        Field("BtnSoundIcon", &HomeScene::BtnSoundIcon), Field("PopUpCrossPromotion", &HomeScene::PopUpCrossPromotion),
        Field("PopUpHelp", &HomeScene::PopUpHelp), Field("PopUpSettings", &HomeScene::PopUpSettings),
        Field("menuManager", &HomeScene::menuManager),
        Field("BlockAll", &HomeScene::BlockAll), Op("btnPlayClick", &HomeScene::btnPlayClick),
        Op("btnSoundClick", &HomeScene::btnSoundClick), Op("btnMoreGamesClick", &HomeScene::btnMoreGamesClick),
        Op("btnHelpClick", &HomeScene::btnHelpClick), Op("btnCloseHelpClick", &HomeScene::btnCloseHelpClick),
        Op("btnSettingsClick", &HomeScene::btnSettingsClick),
        Op("ClickSound", &HomeScene::ClickSound), Seq("LoadMap", &HomeScene::LoadMap));
    return info;
}

void HomeScene::Start() {
    engine().input().multiTouchEnabled = false;
    GameObject* blocker = engine().Find("Canvas/BlockAll");
    BlockAll = blocker ? blocker->GetComponent<CanvasGroup>() : nullptr;
    if (CanvasGroup* g = BlockAll.Get()) g->blocksRaycasts = false;
    else LogWarning("HomeScene: no input blocker at \"Canvas/BlockAll\"");
    ShowSoundIcon(engine(), BtnSoundIcon.Get(), SoundOn, SoundOff);
    LoadTutorialProgress(GameStateOf(engine()), engine().settings());
}

void HomeScene::btnPlayClick() {
    ClickSound();
    // A second tap during the short wait would only load the map twice.
    if (RunningCoroutines("LoadMap") > 0) return;
    StartCoroutine("LoadMap");
}

Task HomeScene::LoadMap() {
    co_await WaitSeconds(kLoadMapDelaySec);
    LoadScreen(engine(), "Map");
}

void HomeScene::btnSoundClick() { ToggleGameSound(engine(), BtnSoundIcon.Get(), SoundOn, SoundOff); }

void HomeScene::ShowPopUp(GameObject* panel, const char* what) {
    MenuManager* menus = ScreenMenus(engine(), menuManager.Get());
    if (!panel || !menus) {
        LogWarning(std::string("HomeScene: no ") + (panel ? "pop-up manager" : what) + "; nothing opens");
        return;
    }
    menus->ShowPopUpMenu(panel);
}

void HomeScene::btnMoreGamesClick() {
    ClickSound();
    ShowPopUp(PopUpCrossPromotion.Get(), "cross-promotion pop-up");
}

void HomeScene::btnHelpClick() {
    ClickSound();
    ShowPopUp(PopUpHelp.Get(), "help pop-up");
}

void HomeScene::btnCloseHelpClick() {
    ClickSound();
    GameObject* panel = PopUpHelp.Get();
    MenuManager* menus = ScreenMenus(engine(), menuManager.Get());
    // Closing a hidden panel would still pop somebody's back-key entry.
    if (panel && menus && panel->activeSelf()) menus->ClosePopUpMenu(panel);
}

void HomeScene::btnSettingsClick() {
    ClickSound();
    GameObject* panel = PopUpSettings.Get();
    if (SettingsMenu* settings = panel ? panel->GetComponent<SettingsMenu>() : nullptr) settings->Open();
    else LogWarning("HomeScene: no settings pop-up; nothing opens");
}

void HomeScene::OnSettingsClosed() { ShowSoundIcon(engine(), BtnSoundIcon.Get(), SoundOn, SoundOff); }

void HomeScene::ClickSound() { PlayClickSound(engine()); }

void HomeScene::OnBackKey(BackKeyAction action) {
    if (action == BackKeyAction::exitGame) ExitGame();
}

void HomeScene::ExitGame() {
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowPrimaryInterstitial();
    else LogWarning("HomeScene: no ads manager for the exit interstitial");
}

}  // namespace tidy
