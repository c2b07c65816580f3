#include "frontend/EscapeButtonManager.h"

#include <cassert>
#include <vector>

#include "ads/AdsManager.h"
#include "frontend/MenuManager.h"
#include "frontend/ScreenController.h"
#include "state/GameState.h"
#include "state/Screens.h"
#include "tidy/input.h"
#include "tidy/log.h"

namespace tidy {

const TypeInfo& EscapeButtonManager::StaticType() {
    static const TypeInfo info = MakeType<EscapeButtonManager>(
        "EscapeButtonManager", Field("bDisableEsc", &EscapeButtonManager::keyDisabled),
        Seq("DisableEsc", &EscapeButtonManager::DisableEsc),
        Static("EscapeButonFunctionStack", &GameState::frontEnd, &FrontEndState::backKeyActions));
    return info;
}

void EscapeButtonManager::Push(Engine& engine, BackKeyEntry entry) {
    assert((entry.action != BackKeyAction::closePopUp || !entry.popUp.empty()) && "a pop-up close names its pop-up");
    GameStateOf(engine).frontEnd.backKeyActions.push_back(std::move(entry));
}

void EscapeButtonManager::PopTop(Engine& engine) {
    auto& stack = GameStateOf(engine).frontEnd.backKeyActions;
    if (!stack.empty()) stack.pop_back();
}

void EscapeButtonManager::PopIfTop(Engine& engine, const BackKeyEntry& entry) {
    auto& stack = GameStateOf(engine).frontEnd.backKeyActions;
    if (!stack.empty() && stack.back() == entry) stack.pop_back();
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
    auto& stack = GameStateOf(engine()).frontEnd.backKeyActions;
    stack.clear();
    keyDisabled = false;
    if (auto entry = SceneEntry(sceneName)) stack.push_back(std::move(*entry));
}

void EscapeButtonManager::Update() {
    if (keyDisabled || !engine().input().backPressed()) return;
    // An advert covers the screen: the key is the advert's, not the screen's behind it.
    if (AdsManager* ads = AdsManager::Instance(engine()); ads && ads->TakeBackKey()) return;
    const auto& stack = GameStateOf(engine()).frontEnd.backKeyActions;
    if (!stack.empty()) {
        LogInfo(std::to_string(stack.size()) + "    " + BackKeyText(stack.back()));
        keyDisabled = true;
        HandleTop();
    }
    StartCoroutine(DisableEsc());
}

void EscapeButtonManager::HandleTop() {
    std::vector<BackKeyEntry>& stack = GameStateOf(engine()).frontEnd.backKeyActions;
    const BackKeyEntry entry = stack.back();
    if (entry.action == BackKeyAction::closePopUp) {
        // An entry with an argument names its method on a line of its own.
        LogInfo("ClosePopUpMenuEsc");
        // The pop-up's close pops the entry; a pop-up that is not open keeps it.
        GameObject* canvas = engine().Find("Canvas");
        if (MenuManager* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr) menus->ClosePopUpMenuEsc(entry.popUp);
        return;
    }
    // The room's pause stays while it is alone, so every press pauses.
    const bool keep = entry.action == BackKeyAction::pauseRoom && stack.size() == 1;
    if (!keep) stack.pop_back();  // before acting: what the screen pushes stays on top
    ForEachScreenController(engine(), [&entry](ScreenController& screen) { screen.OnBackKey(entry.action); });
}

Task EscapeButtonManager::DisableEsc() {
    co_await WaitSeconds(kDisableSec, Clock::real);
    keyDisabled = false;
}

}  // namespace tidy
