#include "frontend/IntroLoading.h"

#include "frontend/FrontendTypes.h"
#include "frontend/MenuManager.h"
#include "tidy/log.h"

namespace tidy {

std::string IntroLoading::sceneAfterIntro;

const TypeInfo& IntroLoading::StaticType() {
    static const TypeInfo info = MakeType<IntroLoading>("IntroLoading", Op("LoadSpashScreen", &IntroLoading::LoadSpashScreen),
                                                        Static("sceneAfterIntro", &sceneAfterIntro));
    return info;
}

void IntroLoading::Awake() {
    // The screens after the intro are built from scene files that name these
    // behaviours; a program whose own type list lacks them would otherwise
    // show a splash that never moves on.
    RegisterFrontendTypes(engine());
}

void IntroLoading::Start() {
    if (sceneAfterIntro.empty()) {
        LoadSpashScreen();
        return;
    }
    std::string error;
    if (SceneAvailable(engine(), sceneAfterIntro, error)) {
        engine().LoadScene(sceneAfterIntro);
    } else {
        LogError("Intro: " + error + "; opening the splash screen");
        LoadSpashScreen();
    }
}

void IntroLoading::LoadSpashScreen() {
    std::string error;
    if (SceneAvailable(engine(), "Splash", error)) engine().LoadScene("Splash");
    else engine().LoadScene(kFallbackScene);  // until the splash screen is built
}

}  // namespace tidy
