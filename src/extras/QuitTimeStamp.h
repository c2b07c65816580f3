#pragma once
// Stamps "VremeQuit" (the moment the game was last paused or left) whenever
// the game is paused or quits, on every screen. The daily reward calendar
// reads the stamp when it opens on the home screen; a player who always
// leaves from the map or a room must start the calendar all the same, so the
// stamp lives on an object that survives every scene load, not on the
// calendar's own screen.

#include "tidy/engine.h"

namespace tidy {

class QuitTimeStamp : public Behaviour<QuitTimeStamp> {
public:
    static TypeInfo Table();

    // Writes the current local date and time to "VremeQuit" in the device's
    // format and saves the store. The calendar calls it after a counted
    // reward too.
    static void Stamp(Engine& engine);

    void Awake() override;
    void OnApplicationPause(bool paused) override;  // stamps on pausing, not on resuming
    void OnApplicationQuit() override;
};

}  // namespace tidy
