/*
 * Writes the current date and time to the settings store when the game pauses or quits, through
 * one static method that needs no instance.
 */
#include "extras/QuitTimeStamp.h"

#include "tidy/device.h"
#include "tidy/settings.h"
#include "state/StoreKeys.h"

namespace tidy {

TypeInfo QuitTimeStamp::Table() {
    return MakeType<QuitTimeStamp>("QuitTimeStamp");
}

void QuitTimeStamp::Stamp(Engine& engine) {
    engine.settings().SetString(store_keys::kQuitTime, Device::FormatDateTime(engine.device().Now()));
    // Saved at once, because a paused app may be ended without a quit call.
    engine.settings().Save();
}

void QuitTimeStamp::Awake() { gameObject().DontDestroyOnLoad(); }

void QuitTimeStamp::OnApplicationPause(bool paused) {
    if (paused) Stamp(engine());
}

void QuitTimeStamp::OnApplicationQuit() { Stamp(engine()); }

}  // namespace tidy
