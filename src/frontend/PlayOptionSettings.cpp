#include "frontend/PlayOptionSettings.h"

#include <cstddef>
#include <string>

#include "state/SceneWiring.h"
#include "tidy/log.h"
#include "tidy/settings.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo PlayOptionSettings::Table() {
    return MakeType<PlayOptionSettings>("PlayOptionSettings", Field("marks", &PlayOptionSettings::marks),
                                        Op("RelaxedModeOnOff", &PlayOptionSettings::RelaxedModeOnOff),
                                        Op("RememberRoomsOnOff", &PlayOptionSettings::RememberRoomsOnOff),
                                        Op("TapToPlaceOnOff", &PlayOptionSettings::TapToPlaceOnOff),
                                        Op("BiggerTextOnOff", &PlayOptionSettings::BiggerTextOnOff),
                                        Op("ClearCuesOnOff", &PlayOptionSettings::ClearCuesOnOff),
                                        Op("ShowPlacesOnOff", &PlayOptionSettings::ShowPlacesOnOff));
}

void PlayOptionSettings::Start() {
    ReportUnwired(*this, marks);
    const PlayOptions options = PlayOptions::Current(engine());
    for (const PlayOptions::Entry& e : PlayOptions::kEntries) ShowMark(e, options.*e.flag);
}

void PlayOptionSettings::RelaxedModeOnOff() { Toggle(&PlayOptions::relaxedMode); }
void PlayOptionSettings::RememberRoomsOnOff() { Toggle(&PlayOptions::rememberRooms); }
void PlayOptionSettings::TapToPlaceOnOff() { Toggle(&PlayOptions::tapToPlace); }
void PlayOptionSettings::BiggerTextOnOff() { Toggle(&PlayOptions::biggerText); }
void PlayOptionSettings::ClearCuesOnOff() { Toggle(&PlayOptions::clearCues); }
void PlayOptionSettings::ShowPlacesOnOff() { Toggle(&PlayOptions::showPlaces); }

void PlayOptionSettings::Toggle(bool PlayOptions::*flag) {
    const bool on = !(PlayOptions::Current(engine()).*flag);
    if (!PlayOptions::Set(engine(), flag, on))
        LogWarning("PlayOptionSettings: no GlobalVariables in this run; the option is stored for the next start only");
    PlayOptions::Store(engine().settings(), flag, on);
    ShowMark(PlayOptions::EntryFor(flag), on);
}

void PlayOptionSettings::ShowMark(const PlayOptions::Entry& entry, bool on) {
    const auto row = static_cast<std::size_t>(&entry - PlayOptions::kEntries.data());
    if (Image* img = marks[row].Get()) img->SetEnabled(!on);
}

}  // namespace tidy
