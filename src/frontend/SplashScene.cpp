#include "frontend/SplashScene.h"

#include <cstdint>

#include "frontend/MenuScreen.h"
#include "state/GameState.h"
#include "state/SceneWiring.h"
#include "state/Screens.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "state/StoreKeys.h"

namespace tidy {

TypeInfo SplashScene::Table() {
    return MakeType<SplashScene>(
        "SplashScene", Field("appStartedNumber", &SplashScene::appStartedNumber), Field("progressBar", &SplashScene::progressBar),
        Field("progress", &SplashScene::progress), Field("sceneToLoad", &SplashScene::sceneToLoad),
        Seq("LoadScene", &SplashScene::LoadScene));
}

void SplashScene::Start() {
    sceneToLoad = ScreenName(Screen::home);
    ReportUnwired(*this, progressBar);  // without it the splash shows no progress

    Settings& store = engine().settings();
    // The stored count may be anything; at the largest integer it stays there.
    const std::int32_t stored = store.GetInt(store_keys::kAppStartedNumber, 0);
    appStartedNumber = !store.HasKey(store_keys::kAppStartedNumber) ? 1 : stored < INT32_MAX ? stored + 1 : stored;
    store.SetInt(store_keys::kAppStartedNumber, appStartedNumber);
    StartCoroutine(LoadScene());
}

Task SplashScene::LoadScene() {
    while (progress < 1.0f) {
        progress += kProgressStep;
        if (Image* bar = progressBar.Get()) bar->fillAmount = progress;
        co_await WaitSeconds(kStepSec, Clock::real);
    }
    // The full bar stays until the next screen's files are all here (a web
    // page on a slow line brings them while the bar fills): never half a screen.
    while (!ScreenHere(engine(), sceneToLoad)) co_await WaitNextFrame();
    LoadScreen(engine(), sceneToLoad);
}

}  // namespace tidy
