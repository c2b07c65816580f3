#include "frontend/EscapeButtonManager.h"

#include <cassert>
#include <vector>

#include "ads/AdsManager.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuScreen.h"
#include "frontend/ScreenController.h"
#include "state/GameState.h"
#include "state/Screens.h"
#include "tidy/input.h"
#include "tidy/log.h"

namespace tidy {

TypeInfo EscapeButtonManager::Table() {
    return MakeType<EscapeButtonManager>(
        "EscapeButtonManager", Field("bDisableEsc", &EscapeButtonManager::keyDisabled),
        Seq("DisableEsc", &EscapeButtonManager::DisableEsc),
        Static("EscapeButonFunctionStack", &FrontEnd::backKeyActions));
}

void EscapeButtonManager::Push(Engine& engine, BackKeyEntry entry) {
    assert((entry.action != BackKeyAction::closePopUp || !entry.popUp.empty()) && "a pop-up close names its pop-up");
    StateOf<FrontEnd>(engine).PushBackKey(std::move(entry));
}

void EscapeButtonManager::PopTop(Engine& engine) {
    StateOf<FrontEnd>(engine).PopBackKey();
}

void EscapeButtonManager::PopIfTop(Engine& engine, const BackKeyEntry& entry) {
    StateOf<FrontEnd>(engine).PopBackKeyIf(entry);
}

std::optional<BackKeyEntry> EscapeButtonManager::SceneEntry(const std::string& sceneName) {
    const std::optional<Screen> screen = ScreenNamed(sceneName);
    if (!screen) return std::nullopt;
    switch (*screen) {
        case Screen::home: return BackKeyEntry{BackKeyAction::exitGame, {}};
        case Screen::map: return BackKeyEntry{BackKeyAction::leaveMap, {}};
        case Screen::room: return BackKeyEntry{BackKeyAction::pauseRoom, {}};
        case Screen::splash: break;
    }
    return std::nullopt;
}

void EscapeButtonManager::Awake() {
    gameObject().DontDestroyOnLoad();
    // The engine keeps its listeners for its whole life; the handle makes a
    // listener of a destroyed manager do nothing.
    Handle<EscapeButtonManager> self(this);
    engine().OnSceneLoaded([self](const std::string& name) {
        if (EscapeButtonManager* m = self.Get()) m->SceneLoaded(name);
    });
}

void EscapeButtonManager::SceneLoaded(const std::string& sceneName) {
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    frontEnd.ResetBackKeys();
    keyDisabled = false;
    if (auto entry = SceneEntry(sceneName)) frontEnd.PushBackKey(std::move(*entry));
}

void EscapeButtonManager::Update() {
    if (keyDisabled || !engine().input().backPressed()) return;
    // An advert covers the screen: the key is the advert's, not the screen's behind it.
    if (AdsManager* ads = AdsManager::Instance(engine()); ads && ads->TakeBackKey()) return;
    const auto& stack = StateOf<FrontEnd>(engine()).backKeyActions();
    if (!stack.empty()) {
        LogInfo(std::to_string(stack.size()) + "    " + BackKeyText(stack.back()));
        keyDisabled = true;
        HandleTop();
    }
    StartCoroutine(DisableEsc());
}

void EscapeButtonManager::HandleTop() {
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    const BackKeyEntry entry = frontEnd.backKeyActions().back();
    if (entry.action == BackKeyAction::closePopUp) {
        // An entry with an argument names its method on a line of its own.
        LogInfo("ClosePopUpMenuEsc");
        // The pop-up's close pops the entry; a pop-up that is not open keeps it.
        if (MenuManager* menus = ScreenMenus(engine(), nullptr)) menus->ClosePopUpMenuEsc(entry.popUp);
        return;
    }
    // The room's pause stays while it is alone, so every press pauses.
    const bool keep = entry.action == BackKeyAction::pauseRoom && frontEnd.backKeyActions().size() == 1;
    if (!keep) frontEnd.PopBackKey();  // before acting: what the screen pushes stays on top
    ForEachScreenController(engine(), [&entry](ScreenController& screen) { screen.OnBackKey(entry.action); });
}

Task EscapeButtonManager::DisableEsc() {
    co_await WaitSeconds(kDisableSec, Clock::real);
    keyDisabled = false;
}

}  // namespace tidy
