#pragma once
// The start-up scene "Intro": it holds the objects that live for the whole
// run (sound, ads, the back key, GlobalVariables) and then moves on to the
// splash screen, or straight to another scene when the program asked for one
// ("--room N").

#include <string>

#include "state/Screens.h"
#include "tidy/engine.h"

namespace tidy {

class IntroLoading : public Behaviour<IntroLoading> {
public:
    static TypeInfo Table();

    // Scene to open after the intro instead of "Splash" ("" = the splash).
    // Opened when "Splash" is not part of the build yet.
    static constexpr Screen kFallbackScreen = Screen::room;

    // Moves on at once: the managers of the intro have woken by now. A scene
    // (or room) asked for whose files are still on their way
    // (tidy/packages.h) opens the frame they are all there.
    void Start() override;
    void Update() override;
    // Loads "Splash" at once (the room when the build has no splash screen).
    void LoadSplashScreen();

private:
    bool NextHere();  // every file of the scene asked for has arrived
    void OpenNext();  // opens it, or the splash screen when there is no such scene
    bool waitingForNext_ = false;
};

}  // namespace tidy
