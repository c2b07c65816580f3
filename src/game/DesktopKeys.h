#pragma once
// The keys a desktop player has on every screen: F3 shows or hides the
// frame-rate counter, Ctrl+Q quits (closing the window works too). Sits on
// an object of the start-up scene that survives every scene load; the
// counter is its child, on a canvas of its own above everything else.
// On a phone Ctrl+Q does nothing: the game never closes itself there.

#include "tidy/engine.h"

namespace tidy {

class DesktopKeys : public Behaviour<DesktopKeys> {
public:
    static TypeInfo Table();

    Handle<GameObject> frameRate;  // the counter's object (FrameRateCounter, Text); shown while active

    // Keeps the object across scene loads.
    void Awake() override;
    // F3 and Ctrl+Q of this frame.
    void Update() override;

    // Shows or hides the counter; one log line when there is none.
    void ShowFrameRate(bool show);
    // The counter's object is switched on.
    bool frameRateShown() const;
};

}  // namespace tidy
