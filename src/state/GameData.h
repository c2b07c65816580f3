#pragma once
// The counters of the room being played and the player's progress, shared
// by every screen for the whole run (scene loads do not reset them).

#include <cstdint>
#include <string>

#include "state/PlayOptions.h"
#include "tidy/engine.h"

namespace tidy {

class Settings;

class PlayerProgress;

// Loads the tutorial state ("TUTORIAL") from engine's store at the start of
// the home screen and of every room; nothing has run out of time then.
void LoadTutorialProgress(Engine& engine);
// Opens the room after clearedRoom and records the highest room ever
// unlocked under "LastLevel" (the key only grows; saved at once).
void UnlockNextRoom(PlayerProgress& progress, std::int32_t clearedRoom, Settings& store);
// Marks the progress keys ("LastLevel", "TUTORIAL") as keys whose stored
// value never goes back, whichever instance saves last.
void MarkProgressKeys(Settings& store);
// Records the finished tutorial under "TUTORIAL" (saved at once).
void RecordTutorialFinished(PlayerProgress& progress, Settings& store);

class GameData : public Behaviour<GameData> {
public:
    static TypeInfo Table();

    // The fields the dump shows under "GameData" are the engine's owners
    // (state/GameState.h: the room, its countdown, tasks and hints, the
    // progress); this object only names them.
};

// The player's options (PlayOptions, read from the
// store when the object is created); its object survives every scene load.
class GlobalVariables : public Behaviour<GlobalVariables> {
public:
    static TypeInfo Table();

    PlayOptions options;  // this run's; see PlayOptions::Current

    void Awake() override;
};

}  // namespace tidy
