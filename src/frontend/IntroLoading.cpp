#include "frontend/IntroLoading.h"

#include "content/RoomData.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MenuManager.h"
#include "state/Screens.h"
#include "tidy/log.h"
#include "state/GameState.h"

namespace tidy {


const TypeInfo& IntroLoading::StaticType() {
    static const TypeInfo info = MakeType<IntroLoading>("IntroLoading", Op("LoadSplashScreen", &IntroLoading::LoadSplashScreen),
                                                        Static("sceneAfterIntro", &GameState::frontEnd, &FrontEndState::sceneAfterIntro));
    return info;
}

void IntroLoading::Awake() {
    // The screens after the intro are built from scene files that name these
    // behaviours; a program whose own type list lacks them would otherwise
    // show a splash that never moves on.
    RegisterFrontendTypes(engine());
}

void IntroLoading::Start() {
    const std::string& next = GameStateOf(engine()).frontEnd.sceneAfterIntro;
    if (next.empty()) {
        LoadSplashScreen();
        return;
    }
    std::string error;
    if (SceneAvailable(engine(), next, error)) {
        waitingForRoom_ = next == "Room" && !RoomContentProgress(engine().resources(), GameStateOf(engine()).room.number).here;
        if (!waitingForRoom_) engine().LoadScene(next);
    } else {
        LogError("Intro: " + error + "; opening the splash screen");
        LoadSplashScreen();
    }
}

void IntroLoading::Update() {
    if (!waitingForRoom_ || !RoomContentProgress(engine().resources(), GameStateOf(engine()).room.number).here) return;
    waitingForRoom_ = false;
    engine().LoadScene("Room");
}

void IntroLoading::LoadSplashScreen() {
    std::string error;
    if (SceneAvailable(engine(), ScreenName(Screen::splash), error)) engine().LoadScene(ScreenName(Screen::splash));
    else engine().LoadScene(ScreenName(kFallbackScreen));  // until the splash screen is built
}

}  // namespace tidy
