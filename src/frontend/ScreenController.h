#pragma once
// What the back key and the shared pop-ups ask of the screen they are on.
// Each screen's controller (home, map, room) sits on the scene's main camera
// object and implements this; the callers reach every implementation on that
// object, and a screen ignores what it has no use for.

#include <functional>

#include "state/BackKeyEntry.h"

namespace tidy {

class Engine;

class ScreenController {
public:
    // The back key chose this action for the screen (never closePopUp: the
    // pop-up manager does that).
    virtual void OnBackKey(BackKeyAction action) = 0;
    // The settings pop-up has closed: its switches may have changed.
    virtual void OnSettingsClosed() {}

protected:
    ~ScreenController() = default;
};

// Calls `fn` with every screen controller on the main camera object (none
// without a main camera). A controller that a call destroys is skipped.
void ForEachScreenController(const Engine& engine, const std::function<void(ScreenController&)>& fn);

}  // namespace tidy
