#include "room/PauseMenu.h"

#include "frontend/MenuManager.h"
#include "frontend/EscapeButtonManager.h"
#include "frontend/SettingsMenu.h"
#include "room/RoomParts.h"
#include "sound/SoundManager.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "state/SceneWiring.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo PauseMenu::Table() {
    return MakeType<PauseMenu>(
        "PauseMenu", Field("PopUpPause", &PauseMenu::popUpPause),
        Field("PopUpCrossPromotion", &PauseMenu::popUpCrossPromotion), Field("PopUpSettings", &PauseMenu::popUpSettings),
        Field("menuManager", &PauseMenu::menuManager), Field("BlockAll", &PauseMenu::blockAll),
        Field("SoundOn", &PauseMenu::soundOnIcon), Field("SoundOff", &PauseMenu::soundOffIcon),
        Field("BtnSoundIcon", &PauseMenu::soundButtonIcon), Field("BtnMenuBG", &PauseMenu::menuButtonBackground),
        Field("animMoreOptionsMenu", &PauseMenu::animMoreOptionsMenu), Op("btnPauseClick", &PauseMenu::btnPauseClick),
        Op("btnResumeGameClick", &PauseMenu::btnResumeGameClick), Op("btnMenuClick", &PauseMenu::btnMenuClick),
        Op("btnSoundClick", &PauseMenu::btnSoundClick), Op("btnMoreAppsClick", &PauseMenu::btnMoreAppsClick),
        Op("btnCloseMoreAppsClick", &PauseMenu::btnCloseMoreAppsClick),
        Op("btnSettingsClick", &PauseMenu::btnSettingsClick), Op("btnCloseSettingsClick", &PauseMenu::btnCloseSettingsClick),
        Op("ClickSound", &PauseMenu::ClickSound),
        Seq("DelayPause", &PauseMenu::DelayPause), Seq("AutoHideMoreOptionsMenu", &PauseMenu::AutoHideMoreOptionsMenu));
}

namespace {

// The tutorial, a task's finishing animation and a tidy room keep the
// room's menus shut.
bool MenusRefused(const Engine& engine) {
    return StateOf<TutorialState>(engine).active() || StateOf<Handling>(engine).taskAnimating() || StateOf<RoomTasks>(engine).allDone();
}

SettingsMenu* SettingsOf(const Handle<GameObject>& popUp) {
    GameObject* panel = popUp.Get();
    return panel ? panel->GetComponent<SettingsMenu>() : nullptr;
}

}  // namespace

void PauseMenu::OnBackKey(BackKeyAction action) {
    switch (action) {
        case BackKeyAction::pauseRoom: btnPauseClick(); break;
        case BackKeyAction::closeMoreGames: btnCloseMoreAppsClick(); break;
        case BackKeyAction::closeSettings: btnCloseSettingsClick(); break;
        default: break;  // the other screens' actions
    }
}

void PauseMenu::ResumeAfterDelay(PauseReason reason) { StartCoroutine(DelayResume(reason)); }

void PauseMenu::OnSettingsChangedOutside() {
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->ApplyStoredSwitches();
    ShowSoundIcon();
}

void PauseMenu::ShowSoundIcon() {
    if (Image* icon = soundButtonIcon.Get()) icon->sprite = StateOf<SoundSwitches>(engine()).soundOn() != 0 ? soundOnIcon : soundOffIcon;
}

void PauseMenu::BlockForPopUpAnimation() {
    SetInputBlocked(blockAll, true);
    StartCoroutine(SetBlockAll(StateOf<FrontEnd>(engine()).animationInactiveSec(), false));
}

void PauseMenu::btnPauseClick() {
    if (StateOf<RoomPlay>(engine()).paused() || MenusRefused(engine())) return;
    StateOf<RoomPlay>(engine()).Pause(PauseReason::menu);
    if (StateOf<FrontEnd>(engine()).optionsMenuOpen()) btnMenuClick();
    BlockForPopUpAnimation();
    ShowRoomPopUp(*this, menuManager, popUpPause);  // the pop-up manager plays the pop-up sound
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (paused) btnPauseClick();
}

void PauseMenu::btnResumeGameClick() {
    PlayButtonClick(engine());
    ResumeAfterDelay(PauseReason::menu);
    CloseRoomPopUp(menuManager, popUpPause);
    BlockForPopUpAnimation();
}

Task PauseMenu::DelayPause() { return DelayResume(PauseReason::menu); }

Task PauseMenu::DelayResume(PauseReason reason) {
    co_await WaitSeconds(kUnpauseDelaySec, Clock::real);
    StateOf<RoomPlay>(engine()).Resume(reason);
}

void PauseMenu::Start() { ReportUnwired(*this, blockAll); }

Task PauseMenu::SetBlockAll(double timeSec, bool blockRays) {
    co_await WaitSeconds(timeSec, Clock::real);
    if (CanvasGroup* blocker = blockAll.Get()) {
        blocker->blocksRaycasts = blockRays;
        blocker->alpha = blockRays ? 1.0f : 0.0f;
    }
}

void PauseMenu::ShowMoreOptionsMenu(bool open) {
    if (Animator* menu = animMoreOptionsMenu.Get()) {
        menu->ResetTrigger(open ? "tHide" : "tShow");
        menu->SetTrigger(open ? "tShow" : "tHide");
    }
}

void PauseMenu::btnMenuClick() {
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    PlayButtonClick(engine());
    const bool open = !frontEnd.optionsMenuOpen();
    frontEnd.SetOptionsMenuOpen(open);
    if (Image* bg = menuButtonBackground.Get()) {
        Vec3 s = bg->gameObject().localScale();
        bg->gameObject().SetLocalScale({-s.x, 1, 1});
    }
    ShowMoreOptionsMenu(open);
    autoHide_.Stop();
    if (open) autoHide_ = StartCoroutine(AutoHideMoreOptionsMenu());
}

Task PauseMenu::AutoHideMoreOptionsMenu() {
    co_await WaitSeconds(kMenuAutoHideSec, Clock::game);  // paused time does not count
    ShowMoreOptionsMenu(false);
    StateOf<FrontEnd>(engine()).SetOptionsMenuOpen(false);
    if (Image* bg = menuButtonBackground.Get()) bg->gameObject().SetLocalScale({1, 1, 1});
}

void PauseMenu::btnSoundClick() {
    SoundManager* sound = SoundManager::Instance(engine());
    if (!sound) {
        LogError("PauseMenu on \"" + gameObject().Path() + "\": no sound manager to switch");
        return;
    }
    const bool nowOn = StateOf<SoundSwitches>(engine()).soundOn() == 0;
    sound->SetSound(nowOn);
    ShowSoundIcon();
    sound->PlayButtonClick();  // heard only when the sound has just come on
}

void PauseMenu::btnMoreAppsClick() {
    if (MenusRefused(engine())) return;
    StateOf<RoomPlay>(engine()).Pause(PauseReason::menu);
    PlayButtonClick(engine());
    ShowRoomPopUp(*this, menuManager, popUpCrossPromotion);
    EscapeButtonManager::Push(engine(), {BackKeyAction::closeMoreGames, {}});
}

void PauseMenu::btnCloseMoreAppsClick() {
    // The back key has removed its entry already; the pop-up's own button
    // removes it here, or a later back key would unpause a paused room.
    EscapeButtonManager::PopIfTop(engine(), {BackKeyAction::closeMoreGames, {}});
    ResumeAfterDelay(PauseReason::menu);
    PlayButtonClick(engine());
    CloseRoomPopUp(menuManager, popUpCrossPromotion);
}

void PauseMenu::btnSettingsClick() {
    if (MenusRefused(engine())) return;
    SettingsMenu* settings = SettingsOf(popUpSettings);
    if (!settings) {
        LogWarning("PauseMenu on \"" + gameObject().Path() + "\": no settings pop-up");
        return;
    }
    StateOf<RoomPlay>(engine()).Pause(PauseReason::menu);
    PlayButtonClick(engine());
    settings->Open();
}

void PauseMenu::btnCloseSettingsClick() {
    if (SettingsMenu* settings = SettingsOf(popUpSettings)) settings->CloseTopByBackKey();
}

void PauseMenu::OnSettingsClosed() {
    ShowSoundIcon();
    ResumeAfterDelay(PauseReason::menu);
}

void PauseMenu::ClickSound() { PlayButtonClick(engine()); }

}  // namespace tidy
