#include "frontend/MenuManager.h"

#include <cassert>
#include <filesystem>

#include "frontend/EscapeButtonManager.h"
#include "frontend/Rate.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "state/SceneWiring.h"
#include "state/Screens.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/StoreKeys.h"

namespace tidy {


bool SceneAvailable(Engine& engine, std::string_view name, std::string& error) {
    std::string file = engine.resources().FilePath("scenes/" + std::string(name) + ".json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return true;
    error = "no scene \"" + std::string(name) + "\" (" + file + ")";
    return false;
}

// ------------------------------------------------------------------ Menu

TypeInfo Menu::Table() {
    return MakeType<Menu>(
        "Menu", Field("animator", &Menu::animator), Field("BlockAll", &Menu::blockAll), Op("OpenMenu", &Menu::OpenMenu),
        Op("CloseMenu", &Menu::CloseMenu), Op("MenuOpened", &Menu::MenuOpened), Op("MenuClosed", &Menu::MenuClosed),
        Op("ResetObject", &Menu::ResetObject), Op("DisableObject", &Menu::DisableObject));
}

void Menu::Awake() {
    animator = GetComponent<Animator>();
    // Edges on the anchors: with stretched anchors the panel fills its parent.
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

void Menu::Start() { ReportUnwired(*this, blockAll); }

CanvasGroup* Menu::Blocker() { return blockAll.Get(); }

void Menu::SetBlocking(bool on) {
    if (CanvasGroup* g = Blocker()) g->blocksRaycasts = on;
}

void Menu::Animate(bool open) {
    closing_ = !open;
    if (Animator* a = animator.Get()) {
        a->SetTrigger(open ? "tOpen" : "tClose");
        a->ResetTrigger(open ? "tClose" : "tOpen");
    }
    SetBlocking(true);
}

void Menu::OpenMenu() { Animate(true); }

void Menu::CloseMenu() { Animate(false); }

void Menu::MenuOpened() {
    LogInfo("Menu opened");
    SetBlocking(false);
}

void Menu::MenuClosed() {
    LogInfo("Menu closed");
    SetBlocking(false);
    ResetObject();
}

void Menu::ResetObject() { gameObject().SetActive(false); }

void Menu::DisableObject(const std::string& gameObjectName) {
    if (GameObject* o = engine().Find(gameObjectName); o && o->activeSelf()) o->SetActive(false);
}

// ------------------------------------------------------------------ MenuManager

TypeInfo MenuManager::Table() {
    return MakeType<MenuManager>(
        "MenuManager", Field("currentPopUpMenu", &MenuManager::currentPopUpMenu),
        Field("disabledObjects", &MenuManager::disabledObjects), Field("ratePopUp", &MenuManager::ratePopUp),
        Field("messagePopUp", &MenuManager::messagePopUp), Field("messageTitle", &MenuManager::messageTitle),
        Field("messageBody", &MenuManager::messageBody),
        Op("ShowPopUpMenu", &MenuManager::ShowPopUpMenuByName), Op("ClosePopUpMenu", &MenuManager::ClosePopUpMenuByName),
        Op("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText),
        Op("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageText),
        Op("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText),
        Op("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText),
        Op("ShowMessage", &MenuManager::ShowMessage), Op("PlayButtonClicked", &MenuManager::PlayButtonClicked),
        Op("EnableObject", &MenuManager::EnableObjectByName), Op("DisableObject", &MenuManager::DisableObjectByName),
        Op("LoadScene", &MenuManager::LoadScene), Op("LoadSceneAsync", &MenuManager::LoadSceneAsync),
        Static("activeMenu", &FrontEnd::activeMenu), Static("bStartInterstitalShown", &FrontEnd::startInterstitialShown));
}

void MenuManager::Start() {
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    frontEnd.NoMenuOpen();
    const bool home = OnScreen(engine(), Screen::home);
    if (home) ReportUnwired(*this, ratePopUp);
    for (auto& h : disabledObjects)
        if (GameObject* o = h.Get()) o->SetActive(false);
    if (home && frontEnd.TakeStartRateCheck()) RateCheck();
}

void MenuManager::RateCheck() {
    Settings& store = engine().settings();
    FrontEnd& frontEnd = StateOf<FrontEnd>(engine());
    frontEnd.LoadRated(store.HasKey(store_keys::kAlreadyRated) ? store.GetInt(store_keys::kAlreadyRated, 0) : 0);
    if (frontEnd.alreadyRated() != 0) return;
    frontEnd.CountLaunches(store.GetInt(store_keys::kAppStartedNumber, 0));
    LogInfo("appStartedNumber " + std::to_string(frontEnd.appStartedNumber()));
    if (frontEnd.appStartedNumber() < kRateEveryLaunches) return;
    frontEnd.CountLaunches(0);
    store.SetInt(store_keys::kAppStartedNumber, 0);
    store.Save();
    // An unset prompt was named at the start; there is nothing to offer.
    if (GameObject* rate = ratePopUp.Get()) ShowPopUpMenu(rate);
}

void MenuManager::ShowPopUpMenu(GameObject* menu) {
    assert(menu && "ShowPopUpMenu needs a panel");
    menu->SetActive(true);
    Menu* m = menu->GetComponent<Menu>();
    currentPopUpMenu = m;
    if (m) m->OpenMenu();
    else LogWarning("Pop-up \"" + menu->Path() + "\" has no Menu; it opens without animation");
    StateOf<FrontEnd>(engine()).MenuOpened(menu->name());
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->PlayPopUp(SoundManager::kPopUpOpenDelaySec);
    // The room handles its back key itself.
    if (!OnScreen(engine(), Screen::room)) EscapeButtonManager::Push(engine(), {BackKeyAction::closePopUp, menu->name()});
}

void MenuManager::ClosePopUpMenu(GameObject* menu) {
    assert(menu && "ClosePopUpMenu needs a panel");
    if (Menu* m = menu->GetComponent<Menu>()) m->CloseMenu();
    else menu->SetActive(false);  // nothing would ever hide it
    StateOf<FrontEnd>(engine()).MenuClosed(menu->name());
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->PlayPopUp(SoundManager::kPopUpCloseDelaySec);
    if (!OnScreen(engine(), Screen::room)) EscapeButtonManager::PopTop(engine());
}

GameObject* MenuManager::ResolvePanel(const std::string& pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    if (GameObject* o = gameObject().Find(pathOrName)) return o;
    for (GameObject* o : engine().AllObjects(true))
        if (o->name() == pathOrName || o->Path() == pathOrName) return o;
    return nullptr;
}

void MenuManager::ShowPopUpMenuByName(const std::string& menu) {
    if (GameObject* o = ResolvePanel(menu)) ShowPopUpMenu(o);
    else LogWarning("ShowPopUpMenu on \"" + gameObject().Path() + "\": no pop-up \"" + menu + "\"");
}

void MenuManager::ClosePopUpMenuByName(const std::string& menu) {
    if (GameObject* o = ResolvePanel(menu)) ClosePopUpMenu(o);
    else LogWarning("ClosePopUpMenu on \"" + gameObject().Path() + "\": no pop-up \"" + menu + "\"");
}

void MenuManager::ClosePopUpMenuEsc(const std::string& menuName) {
    if (menuName.empty()) return;
    if (GameObject* o = engine().Find(menuName)) ClosePopUpMenu(o);
}

void MenuManager::SetMessageText(const Handle<Text>& target, const std::string& value) {
    if (Text* t = target.Get()) t->text = value;
    else LogWarning("MenuManager on \"" + gameObject().Path() + "\": no message text to set");
}

void MenuManager::ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText) {
    SetMessageText(messageTitle, messageTitleText);
    ShowPopUpMessageCustomMessageText(messageText);
}

void MenuManager::ShowPopUpMessageTitleText(const std::string& messageTitleText) { SetMessageText(messageTitle, messageTitleText); }

void MenuManager::ShowPopUpMessageCustomMessageText(const std::string& messageText) {
    SetMessageText(messageBody, messageText);
    if (GameObject* popup = messagePopUp.Get()) ShowPopUpMenu(popup);
    else LogWarning("MenuManager on \"" + gameObject().Path() + "\": no message pop-up");
}

void MenuManager::ShowPopUpDialog(const std::string& messageTitleText, const std::string& messageText) {
    ShowPopUpMessage(messageTitleText, messageText);
}
void MenuManager::ShowPopUpDialogTitleText(const std::string& messageTitleText) { ShowPopUpMessageTitleText(messageTitleText); }
void MenuManager::ShowPopUpDialogCustomMessageText(const std::string& messageText) {
    ShowPopUpMessageCustomMessageText(messageText);
}

void MenuManager::ShowMessage(const std::string& message) { LogInfo(message); }

void MenuManager::PlayButtonClicked() { StateOf<PlayerProgress>(engine()).PlayPressed(); }

void MenuManager::EnableObject(GameObject* obj) {
    if (obj && !obj->activeSelf()) obj->SetActive(true);
}
void MenuManager::DisableObject(GameObject* obj) {
    if (obj && obj->activeSelf()) obj->SetActive(false);
}
void MenuManager::EnableObjectByName(const std::string& obj) { EnableObject(ResolvePanel(obj)); }
void MenuManager::DisableObjectByName(const std::string& obj) { DisableObject(ResolvePanel(obj)); }

bool MenuManager::CanLoad(const std::string& levelName) const {
    if (levelName.empty()) {
        LogError("Can't load scene: Level name to set");
        return false;
    }
    if (std::string error; !SceneAvailable(engine(), levelName, error)) {
        LogError("Can't load scene: " + error);
        return false;
    }
    return true;
}

void MenuManager::LoadScene(const std::string& levelName) {
    if (CanLoad(levelName)) engine().LoadScene(levelName);
}

void MenuManager::LoadSceneAsync(const std::string& levelName) {
    if (CanLoad(levelName)) engine().LoadSceneAsync(levelName);  // the handle is not kept
}

}  // namespace tidy
