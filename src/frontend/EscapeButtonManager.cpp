#include "frontend/EscapeButtonManager.h"

#include "ads/AdsManager.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/render.h"
#include "state/GameState.h"

namespace tidy {


const TypeInfo& EscapeButtonManager::StaticType() {
    static const TypeInfo info = MakeType<EscapeButtonManager>(
        "EscapeButtonManager", Field("bDisableEsc", &EscapeButtonManager::bDisableEsc),
        Seq("DisableEsc", &EscapeButtonManager::DisableEsc),
        Static("EscapeButonFunctionStack", &GameState::frontEnd, &FrontEndState::backKeyActions));
    return info;
}

void EscapeButtonManager::AddEscapeButonFunction(Engine& engine, const std::string& functionName, const std::string& functionParam) {
    GameStateOf(engine).frontEnd.backKeyActions.push_back(functionParam.empty() ? functionName : functionName + "*" + functionParam);
}

std::string EscapeButtonManager::SceneEntry(const std::string& sceneName) {
    if (sceneName == "Home") return "ExitGame";
    if (sceneName == "Map") return "btnBackClick";
    if (sceneName == "Room") return "btnPauseClick";
    return {};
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
    GameStateOf(engine()).frontEnd.backKeyActions.clear();
    bDisableEsc = false;
    if (std::string entry = SceneEntry(sceneName); !entry.empty()) GameStateOf(engine()).frontEnd.backKeyActions.push_back(entry);
}

void EscapeButtonManager::Update() {
    if (bDisableEsc || !engine().input().backPressed()) return;
    // An advert covers the screen: the key is the advert's, not the screen's behind it.
    if (AdsManager* ads = AdsManager::Instance(engine()); ads && ads->TakeBackKey()) return;
    if (!GameStateOf(engine()).frontEnd.backKeyActions.empty()) {
        LogInfo(std::to_string(GameStateOf(engine()).frontEnd.backKeyActions.size()) + "    " + GameStateOf(engine()).frontEnd.backKeyActions.back());
        bDisableEsc = true;
        HandleTop();
    }
    StartCoroutine("DisableEsc");
}

namespace {
GameObject* MainCameraObject(const Engine& engine) {
    Camera* cam = Camera::Main(engine);
    return cam ? &cam->gameObject() : nullptr;
}
void Send(GameObject* receiver, const std::string& method, const Value& arg = {}) {
    if (receiver) receiver->SendMessage(method, arg, false);
}
}  // namespace

void EscapeButtonManager::HandleTop() {
    std::vector<std::string>& stack = GameStateOf(engine()).frontEnd.backKeyActions;
    const std::string entry = stack.back();
    const std::size_t star = entry.find('*');
    if (star == std::string::npos) {
        // The room's pause stays while it is alone, so every press pauses.
        if (stack.size() == 1 && entry == "btnPauseClick") {
            Send(MainCameraObject(engine()), entry);
            return;
        }
        stack.pop_back();  // before sending: what the receiver pushes stays on top
        Send(MainCameraObject(engine()), entry);
        return;
    }

    const std::string method = entry.substr(0, star);
    const std::size_t end = entry.find('*', star + 1);
    const std::string argument = entry.substr(star + 1, end == std::string::npos ? std::string::npos : end - star - 1);
    LogInfo(method);
    if (method.empty()) {
        // Nothing to call; left on the stack it would swallow every later press.
        LogWarning("Back key: entry \"" + entry + "\" names no operation; dropped");
        stack.pop_back();
        return;
    }
    if (argument.empty()) {
        // "Method*" with nothing after it: taken as the plain entry it most
        // likely meant (an empty argument closes nothing and would stick).
        LogWarning("Back key: entry \"" + entry + "\" has no argument after \"*\"; sent without one");
        stack.pop_back();
        Send(MainCameraObject(engine()), method);
        return;
    }
    if (method == "ClosePopUpMenuEsc") {
        // The pop-up's close pops the entry; a pop-up that is not open keeps it.
        Send(engine().Find("Canvas"), method, argument);
        return;
    }
    Send(MainCameraObject(engine()), method, argument);
    // The receiver may have popped or pushed; the entry handled goes only if
    // it is still the top.
    if (!stack.empty() && stack.back() == entry) stack.pop_back();
}

Task EscapeButtonManager::DisableEsc() {
    co_await WaitSeconds(kDisableSec);
    bDisableEsc = false;
}

}  // namespace tidy
