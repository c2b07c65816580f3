#pragma once
// The option switches of the settings pop-up (PlayOptions), beside
// SettingsMenu on the pop-up. Each row shows an "off" mark while its option
// is off; a press flips the run's option and stores it at once.

#include "state/PlayOptions.h"
#include "tidy/engine.h"

namespace tidy {

class PlayOptionSettings : public Behaviour<PlayOptionSettings> {
public:
    static TypeInfo Table();

    // Shows each row's mark as the run's options stand.
    void Start() override;

    // The rows' buttons.
    void RelaxedModeOnOff();
    void RememberRoomsOnOff();
    void TapToPlaceOnOff();
    void BiggerTextOnOff();
    void ClearCuesOnOff();
    void ShowPlacesOnOff();

private:
    void Toggle(bool PlayOptions::*flag);
    void ShowMark(const PlayOptions::Entry& entry, bool on);
};

}  // namespace tidy
