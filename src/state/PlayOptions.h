#pragma once
// The player's ways of playing, chosen in the settings pop-up. Each is off
// by default and kept in the settings store under its own key; with all of
// them off the game plays exactly as it always has. The values are read
// once when the run starts (GlobalVariables) and changed by the pop-up's
// switches, which store them at once.

#include <array>
#include <string_view>

#include "state/StoreKeys.h"

namespace tidy {

class Engine;
class Settings;

struct PlayOptions {
    // No countdown and no time-out in the rooms; the timer shows a calm
    // text instead of the time and the extra-time offer never comes.
    bool relaxedMode = false;
    // The map opens every room up to the stored "LastLevel", also after a
    // restart, and leaving the map keeps them open.
    bool rememberRooms = false;
    // A tap picks an item up and the next tap puts it where it was tapped,
    // accepted or refused as a drop there; tapping the item again puts it back.
    bool tapToPlace = false;
    // Every text 1.25 times its size and every button's touch area at least
    // 48 density-independent pixels on the screen it is shown on.
    bool biggerText = false;
    // Cues that do not rest on colour alone: the glow's outline pulses, a tool
    // with no work left shows its check mark, a refused drop shakes.
    bool clearCues = false;
    // While a thing is held, each place that would take it now (its end
    // anchor, its alternatives, its holder, the bin for rubbish) shows a
    // soft outline of dark and white corners, readable without colour.
    bool showPlaces = false;

    // One switch of the settings pop-up.
    struct Entry {
        const char* storeKey;   // int 0 or 1; absent means off
        // The row's "off" mark's object name, as the scene generator writes it;
        // the panel reaches the marks through its wired handles in this
        // order, and the tests find them by this name.
        const char* markName;
        bool PlayOptions::*flag;
    };
    static constexpr std::array<Entry, 6> kEntries{{
        {store_keys::kOptionRelaxedMode, "RelaxedModeOnOff", &PlayOptions::relaxedMode},
        {store_keys::kOptionRememberRooms, "RememberRoomsOnOff", &PlayOptions::rememberRooms},
        {store_keys::kOptionTapToPlace, "TapToPlaceOnOff", &PlayOptions::tapToPlace},
        {store_keys::kOptionBiggerText, "BiggerTextOnOff", &PlayOptions::biggerText},
        {store_keys::kOptionClearCues, "ClearCuesOnOff", &PlayOptions::clearCues},
        {store_keys::kOptionShowPlaces, "ShowPlacesOnOff", &PlayOptions::showPlaces},
    }};
    static const Entry& EntryFor(bool PlayOptions::*flag);

    // Every option from the store; a value other than 0 or 1 is one log
    // line and counts as off.
    static PlayOptions Load(const Settings& store);
    // Writes one option under its key and saves the store.
    static void Store(Settings& store, bool PlayOptions::*flag, bool on);

    // The run's options (those of the run's GlobalVariables); all off when
    // the run has none yet.
    static PlayOptions Current(Engine& engine);
    // Changes one option of the run (and the engine's reading aids with it,
    // see ApplyReadingAids); false when the run has no
    // GlobalVariables to hold it.
    static bool Set(Engine& engine, bool PlayOptions::*flag, bool on);
};

}  // namespace tidy
