#pragma once
// What the back key does next: one entry of the back-key stack. Screens and
// pop-ups push entries; the back-key manager (frontend/EscapeButtonManager.h)
// takes the top one when the key goes down.
//
// The automation dump and its scripts know the entries by a text form, which
// BackKeyText writes and ParseBackKeyEntry reads:
//   exitGame "ExitGame", leaveMap "btnBackClick", pauseRoom "btnPauseClick",
//   closeMoreGames "btnCloseMoreAppsClick", closeSettings
//   "btnCloseSettingsClick", closePopUp "ClosePopUpMenuEsc*" + the pop-up's name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tidy/reflect.h"

namespace tidy {

enum class BackKeyAction {
    exitGame,        // the home screen's exit action
    leaveMap,        // the map asks whether to leave for the home screen
    pauseRoom,       // the room pauses
    closeMoreGames,  // the room closes its cross-promotion pop-up
    closeSettings,   // the room closes the topmost settings pop-up
    closePopUp,      // a screen's pop-up manager closes the pop-up named in the entry
};

struct BackKeyEntry {
    BackKeyAction action = BackKeyAction::exitGame;
    std::string popUp;  // closePopUp only: the pop-up's object name, never ""

    bool operator==(const BackKeyEntry&) const = default;
};

// The entry's text form (see above).
std::string BackKeyText(const BackKeyEntry& entry);
// The text forms of a whole stack, bottom first.
std::vector<std::string> BackKeyTexts(const std::vector<BackKeyEntry>& entries);
// Reads a text form; a pop-up close keeps the piece after the first "*" up to
// the next one. Nothing for an unknown action or a pop-up close without a
// name; `error` then says why.
std::optional<BackKeyEntry> ParseBackKeyEntry(std::string_view text, std::string* error = nullptr);

// The dump writes an entry as its text form.
template <>
struct FieldCodec<BackKeyEntry> {
    static void Write(const BackKeyEntry& entry, DataOut out) { out.String(BackKeyText(entry)); }
    static void Read(DataView j, BackKeyEntry& out, LoadContext& ctx, std::string_view where);
};

}  // namespace tidy
