#pragma once
// The splash screen "Splash": counts the launch, fills its progress bar for
// about a second, then opens the home screen.

#include <string>

#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy {

class SplashScene : public Behaviour<SplashScene> {
public:
    static TypeInfo Table();

    int appStartedNumber = 0;  // this launch's number, as stored under "appStartedNumber"
    Handle<Image> progressBar; // the image of "ProgressBar"; its fill shows the progress
    float progress = 0;      // shown progress, 0..1
    std::string sceneToLoad;   // "Home"

    // Progress added per step, and the wait after each step: 20 steps of
    // 0.05 s make the bar full after about one second.
    static constexpr float kProgressStep = 0.05f;
    static constexpr double kStepSec = 0.05;

    // Counts the launch under "appStartedNumber" (not saved here: the store
    // saves itself when the program ends) and starts LoadScene.
    void Start() override;

    // Timed sequence: fills the bar step by step; once full, loads
    // sceneToLoad at once (a missing scene is one log line and the splash stays).
    Task LoadScene();
};

}  // namespace tidy
