#pragma once
// The counters of the room being played and the player's progress, shared
// by every screen for the whole run (scene loads do not reset them).

#include <cstdint>
#include <string>

#include "state/PlayOptions.h"
#include "tidy/engine.h"

namespace tidy {

class Settings;

class GameData : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    std::int32_t Score = 0;  // carried by the behaviour; nothing reads it

    static std::int32_t CurrentLevel;   // room being played, 1..8
    static std::int32_t LastLevel;      // highest room the map opens this run
    static std::int32_t TimeLeft;       // seconds of the countdown
    static bool bOutOfTime;
    static std::int32_t VideoBonusTime;  // seconds a bonus-time video grants
    static std::int32_t CompletedTasks;
    static std::int32_t TotalTasks;
    static std::int32_t HintsLeft;
    static std::int32_t VideoHints;
    static bool bWatchVideoReady;
    static bool bWatchVideoStart;
    static float AnimationInactiveTime;  // seconds
    static bool TestTutorial;
    static std::int32_t TutorialShown;

    // Loads the tutorial state ("TUTORIAL") at the start of the home screen
    // and of every room.
    static void Init(const Settings& store);
    // Resets the per-room counters once CurrentLevel is set.
    static void SetNewLevel();
    // Opens the next room after CurrentLevel is cleared and records the
    // highest room ever unlocked under "LastLevel" (the key only grows).
    static void UnlockLevel(Settings& store);
    // Records the finished tutorial under "TUTORIAL".
    static void TuturialOver(Settings& store);
    // Every static back to its start value (tests; a fresh process does this).
    static void ResetStatics();
};

// Two start-up values and the player's options (PlayOptions, read from the
// store when the object is created); its object survives every scene load.
class GlobalVariables : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    static std::string applicationID;  // the store identifier, a build setting
    static bool firstTimeMainScene;
    PlayOptions options;  // this run's; see PlayOptions::Current

    void Awake() override;
};

}  // namespace tidy
