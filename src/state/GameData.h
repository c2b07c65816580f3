#pragma once
// The counters of the room being played and the player's progress, shared
// by every screen for the whole run (scene loads do not reset them).

#include <cstdint>
#include <string>

#include "state/PlayOptions.h"
#include "tidy/engine.h"

namespace tidy {

class Settings;

struct GameState;
struct ProgressState;
struct RoomState;

// Loads the tutorial state ("TUTORIAL") at the start of the home screen and
// of every room.
void LoadTutorialProgress(GameState& state, const Settings& store);
// Resets the per-room counters once room.number is set.
void StartRoomCounters(RoomState& room);
// Opens the room after the one just cleared and records the highest room
// ever unlocked under "LastLevel" (the key only grows; saved at once).
void UnlockNextRoom(GameState& state, Settings& store);
// Marks the progress keys ("LastLevel", "TUTORIAL") as keys whose stored
// value never goes back, whichever instance saves last.
void MarkProgressKeys(Settings& store);
// Records the finished tutorial under "TUTORIAL" (saved at once).
void RecordTutorialFinished(ProgressState& progress, Settings& store);

class GameData : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    // The fields the dump shows under "GameData" are the engine's
    // GameState (RoomState, ProgressState); this object only names them.
};

// The player's options (PlayOptions, read from the
// store when the object is created); its object survives every scene load.
class GlobalVariables : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    PlayOptions options;  // this run's; see PlayOptions::Current

    void Awake() override;
};

}  // namespace tidy
