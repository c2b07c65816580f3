#pragma once
// The option switches of the settings pop-up (PlayOptions), beside
// SettingsMenu on the pop-up. Each row shows an "off" mark while its option
// is off; a press flips the run's option and stores it at once.

#include <array>

#include "state/PlayOptions.h"
#include "tidy/engine.h"
#include "tidy/ui.h"

namespace tidy {

class PlayOptionSettings : public Behaviour<PlayOptionSettings> {
public:
    static TypeInfo Table();

    // Each row's "off" mark, wired by the scene, in PlayOptions::kEntries' order.
    std::array<Handle<Image>, PlayOptions::kEntries.size()> marks;

    // Reports a mark the scene left unwired; shows each row's mark as the
    // run's options stand.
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
