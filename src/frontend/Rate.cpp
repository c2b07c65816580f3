#include "frontend/Rate.h"

#include "frontend/MenuManager.h"
#include "tidy/animator.h"
#include "tidy/device.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "tidy/ui.h"
#include "state/GameState.h"
#include "state/SceneWiring.h"
#include "state/StoreKeys.h"

namespace tidy {


TypeInfo Rate::Table() {
    return MakeType<Rate>(
        "Rate", Field("rateURL", &Rate::rateURL), Field("rateUrlAndroid", &Rate::rateUrlAndroid),
        Field("stars", &Rate::stars), Field("menuManager", &Rate::menuManager),
        Field("rateClicked", &Rate::rateClicked), Op("RateClicked", &Rate::RateClicked), Op("NoThanks", &Rate::NoThanks),
        Op("ShowRateMenu", &Rate::ShowRateMenu), Seq("ActivateStars", &Rate::ActivateStars),
        Static("appStartedNumber", &FrontEnd::appStartedNumber), Static("alreadyRated", &FrontEnd::alreadyRated));
}

void Rate::Start() {
    rateURL = rateUrlAndroid;
    ReportUnwired(*this, stars, menuManager);
}

void Rate::MarkRated() {
    StateOf<FrontEnd>(engine()).Rated();
    Settings& store = engine().settings();
    store.SetInt(store_keys::kAlreadyRated, StateOf<FrontEnd>(engine()).alreadyRated());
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
    MenuManager* menus = menuManager.Get();
    if (!menu || !menus) return;  // an unset manager was named at the start
    menus->ClosePopUpMenu(menu);
}

void Rate::HideActivePrompt() {
    // The back key or "No, thanks" may have closed it already, and it stays
    // active while its close animation plays: closing again would pop the
    // screen's own back-key entry.
    GameObject* prompt = &gameObject();
    if (!prompt->activeInHierarchy()) return;
    if (const Menu* menu = prompt->GetComponent<Menu>(); menu && menu->closing()) return;
    HideRateMenu(prompt);
}

void Rate::ShowRateMenu() {
    if (Animator* a = GetComponent<Animator>()) a->Play("Open");
}

Task Rate::ActivateStars(int number) {
    if (number >= 1 && number <= kStars) {
        for (int i = 0; i < number; ++i)
            if (Image* img = stars[static_cast<std::size_t>(i)].Get()) img->SetEnabled(true);
        if (number >= kStoreStars) engine().device().OpenURL(rateURL);
        co_await WaitSeconds(kCloseDelaySec, Clock::real);
        HideActivePrompt();
        if (number >= kStoreStars) co_await WaitSeconds(kCloseDelaySec, Clock::real);
    }
    co_await WaitNextFrame();
    MarkRated();
}

}  // namespace tidy
