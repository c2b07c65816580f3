#include "frontend/Rate.h"

#include "frontend/MenuManager.h"
#include "tidy/animator.h"
#include "tidy/device.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "tidy/ui.h"
#include "state/GameState.h"

namespace tidy {


const TypeInfo& Rate::StaticType() {
    static const TypeInfo info = MakeType<Rate>(
        "Rate", Field("rateURL", &Rate::rateURL), Field("rateUrlAndroid", &Rate::rateUrlAndroid),
        Field("rateClicked", &Rate::rateClicked), Op("RateClicked", &Rate::RateClicked), Op("NoThanks", &Rate::NoThanks),
        Op("ShowRateMenu", &Rate::ShowRateMenu), Seq("ActivateStars", &Rate::ActivateStars),
        Static("appStartedNumber", &GameState::frontEnd, &FrontEndState::appStartedNumber), Static("alreadyRated", &GameState::frontEnd, &FrontEndState::alreadyRated));
    return info;
}

std::string Rate::StarPath(int i) {
    const std::string n = std::to_string(i);
    return "PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n;
}

void Rate::Start() { rateURL = rateUrlAndroid; }

void Rate::MarkRated() {
    GameStateOf(engine()).frontEnd.alreadyRated = 1;
    Settings& store = engine().settings();
    store.SetInt("alreadyRated", GameStateOf(engine()).frontEnd.alreadyRated);
    store.Save();
}

void Rate::RateClicked(int number) {
    if (rateClicked) return;
    MarkRated();
    rateClicked = true;
    StartCoroutine(ActivateStars(number));
}

void Rate::NoThanks() {
    MarkRated();
    HideActivePrompt();
}

void Rate::HideRateMenu(GameObject* menu) {
    GameObject* canvas = engine().Find("Canvas");
    MenuManager* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    if (!menu || !menus) {
        LogWarning("Rate: no pop-up manager on \"Canvas\"; the prompt stays");
        return;
    }
    menus->ClosePopUpMenu(menu);
}

void Rate::HideActivePrompt() {
    // The back key or "No, thanks" may have closed it already, and it stays
    // active while its close animation plays: closing again would pop the
    // screen's own back-key entry.
    GameObject* prompt = engine().Find("PopUpRate");
    if (!prompt) return;
    if (const Menu* menu = prompt->GetComponent<Menu>(); menu && menu->closing()) return;
    HideRateMenu(prompt);
}

void Rate::ShowRateMenu() {
    if (Animator* a = GetComponent<Animator>()) a->Play("Open");
}

Task Rate::ActivateStars(int number) {
    if (number >= 1 && number <= kStars) {
        for (int i = 1; i <= number; ++i) {
            GameObject* star = engine().Find(StarPath(i));
            if (Image* img = star ? star->GetComponent<Image>() : nullptr) img->SetEnabled(true);
            else LogWarning("Rate: no star image at \"" + StarPath(i) + "\"");
        }
        if (number >= kStoreStars) engine().device().OpenURL(rateURL);
        co_await WaitSeconds(kCloseDelaySec, Clock::real);
        HideActivePrompt();
        if (number >= kStoreStars) co_await WaitSeconds(kCloseDelaySec, Clock::real);
    }
    co_await WaitNextFrame();
    MarkRated();
}

}  // namespace tidy
