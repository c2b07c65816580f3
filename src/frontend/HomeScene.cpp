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

// ------------------------------------------------------------------ HomeScene

TypeInfo HomeScene::Table() {
    return MakeType<HomeScene>(
        "HomeScene", Base(MenuScreen::StaticType()), Field("PopUpHelp", &HomeScene::popUpHelp),
        Field("PopUpSettings", &HomeScene::popUpSettings), Op("btnPlayClick", &HomeScene::btnPlayClick),
        Op("btnMoreGamesClick", &HomeScene::btnMoreGamesClick), Op("btnHelpClick", &HomeScene::btnHelpClick),
        Op("btnCloseHelpClick", &HomeScene::btnCloseHelpClick), Op("btnSettingsClick", &HomeScene::btnSettingsClick),
        Seq("LoadMap", &HomeScene::LoadMap));
}

void HomeScene::Start() {
    engine().input().multiTouchEnabled = false;
    if (CanvasGroup* g = Blocker()) g->blocksRaycasts = false;
    ShowSoundIcon();
    LoadTutorialProgress(engine());
}

void HomeScene::btnPlayClick() {
    ClickSound();
    // A second tap during the short wait would only load the map twice.
    if (loadMap_.Running()) return;
    loadMap_ = StartCoroutine(LoadMap());
}

Task HomeScene::LoadMap() {
    co_await WaitSeconds(kLoadMapDelaySec, Clock::real);
    // Never half a map: one still on its way opens the moment it is all here.
    while (!ScreenHere(engine(), ScreenName(Screen::map))) co_await WaitNextFrame();
    LoadScreen(engine(), Screen::map);
}

void HomeScene::btnMoreGamesClick() {
    ClickThenShow(popUpCrossPromotion.Get(), "cross-promotion pop-up");
}

void HomeScene::btnHelpClick() {
    ClickThenShow(popUpHelp.Get(), "help pop-up");
}

void HomeScene::btnCloseHelpClick() {
    ClickSound();
    CloseShownPopUp(popUpHelp.Get());
}

void HomeScene::btnSettingsClick() {
    ClickSound();
    GameObject* panel = popUpSettings.Get();
    if (SettingsMenu* settings = panel ? panel->GetComponent<SettingsMenu>() : nullptr) settings->Open();
    else LogWarning("HomeScene: no settings pop-up; nothing opens");
}

void HomeScene::OnBackKey(BackKeyAction action) {
    if (action == BackKeyAction::exitGame) ExitGame();
}

void HomeScene::ExitGame() {
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowPrimaryInterstitial();
    else LogWarning("HomeScene: no ads manager for the exit interstitial");
}

}  // namespace tidy
