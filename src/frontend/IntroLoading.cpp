#include "frontend/IntroLoading.h"

#include "frontend/MenuManager.h"
#include "state/Screens.h"
#include "tidy/log.h"
#include "state/GameState.h"

namespace tidy {


TypeInfo IntroLoading::Table() {
    return MakeType<IntroLoading>("IntroLoading", Op("LoadSplashScreen", &IntroLoading::LoadSplashScreen),
                                  Static("sceneAfterIntro", &FrontEnd::sceneAfterIntro));
}

void IntroLoading::Start() {
    const std::string& next = StateOf<FrontEnd>(engine()).sceneAfterIntro();
    if (next.empty()) {
        LoadSplashScreen();
        return;
    }
    waitingForNext_ = !NextHere();
    if (!waitingForNext_) OpenNext();
}

void IntroLoading::Update() {
    if (!waitingForNext_ || !NextHere()) return;
    waitingForNext_ = false;
    OpenNext();
}

bool IntroLoading::NextHere() {
    const std::string& next = StateOf<FrontEnd>(engine()).sceneAfterIntro();
    // The room screen also needs the chosen room's files (ChosenRoomHere checks the screen's too).
    return ScreenNamed(next) == Screen::room ? ChosenRoomHere(engine()) : ScreenHere(engine(), next);
}

void IntroLoading::OpenNext() {
    const std::string& next = StateOf<FrontEnd>(engine()).sceneAfterIntro();
    std::string error;
    if (SceneAvailable(engine(), next, error)) {
        engine().LoadScene(next);
    } else {
        LogError("Intro: " + error + "; opening the splash screen");
        LoadSplashScreen();
    }
}

void IntroLoading::LoadSplashScreen() {
    std::string error;
    if (SceneAvailable(engine(), ScreenName(Screen::splash), error)) engine().LoadScene(ScreenName(Screen::splash));
    else engine().LoadScene(ScreenName(kFallbackScreen));  // until the splash screen is built
}

}  // namespace tidy
