#pragma once
// Everything the game remembers for the length of a run, across scene loads:
// the room being played and its counters, the player's progress, and what the
// screens around the rooms share. One GameState per engine, owned by the
// engine as a service (see tidy/services.h) and reached with GameStateOf, so
// a second engine in the same process starts from these defaults.
//
// The groups are plain data. Behaviour lives with the classes that use them;
// the automation dump shows the fields under the names those classes give.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/BackKeyEntry.h"
#include "state/RoomPlay.h"  // whether the room plays, and who holds it still
#include "tidy/handle.h"

namespace tidy {

class Engine;
class GameObject;
class Tutorial;
class SoundManager;
class AdsManager;
struct RoomData;

// The room being played and its countdown, tasks and hints.
struct RoomState {
    std::int32_t number = 1;           // 1..8; set by the map, read by the room's set-up
    const RoomData* data = nullptr;    // the room being played; owned by the engine's RoomCatalogue
    std::int32_t timeLeftSec = 285;    // the countdown
    bool outOfTime = false;
    std::int32_t videoBonusTimeSec = 60;  // what a bonus-time video grants
    std::int32_t completedTasks = 0;
    std::int32_t totalTasks = 24;
    std::int32_t hintsLeft = 3;
    std::int32_t videoHints = 2;       // hints still to be earned by a video
    float animationInactiveSec = 3.0f;
    bool taskAnimating = false;        // a task's or a tool's finishing animation runs
    bool moreOptionsOpen = false;      // the room's options menu is out
    std::array<std::int32_t, 3> toolActionsLeft{0, 0, 0};  // per tool slot 1..3: tasks it still has
};

// The player's progress across rooms and launches.
struct ProgressState {
    std::int32_t lastLevel = 1;        // highest room the map opens this run
    std::int32_t tutorialShown = 0;    // 1 once the tutorial was finished ("TUTORIAL")
    bool testTutorial = false;         // play the tutorial even when it was finished
    bool firstTimeMainScene = false;
    std::string applicationId;         // the store identifier, a build setting
};

// The tutorial's lesson steps, in the order they come. The values are the
// ones the automation dump has always shown; the demonstrations may go back
// (toolTurn -> toolDemo, dragTurn -> dragDemo) when the player idles.
enum class TutorialPhase : std::int32_t {
    notStarted = 0,
    toolDemo = 1,    // the pointer shows the stroke with the first tool
    toolTurn = 2,    // the player's stroke with the first tool
    toolDone = 3,    // the stroke hit dirt
    tapTurn = 4,     // the player taps the lesson's item
    tapDone = 5,
    dragDemo = 6,    // the pointer shows the drag of the lesson's item
    dragTurn = 7,    // the player drags it
    dragDone = 8,    // it was dropped on its place
    hintTurn = 9,    // the player presses the hint button
    hintShown = 10,  // the lesson's hint is on screen
    over = 100,
};

// The first-time tutorial's lessons. Only the tutorial moves the lesson on:
// the Tutorial behaviour (room/Tutorial.h) through its demonstrations, and
// CompleteTurn when an item, a tool or the hint button reports the
// player's step (through room/TutorialRules.h). Everyone else reads it.
class TutorialState {
public:
    // Lessons run in this room.
    bool active() const { return active_; }
    TutorialPhase phase() const { return phase_; }
    // The room's tutorial object, while one exists.
    const Handle<Tutorial>& instance() const { return instance_; }

    // Whether the lessons are due; the lesson goes back to its beginning.
    void Reset(bool due) {
        active_ = due;
        phase_ = TutorialPhase::notStarted;
    }
    // A room decides whether the lessons run in it (the lesson stays where it is).
    void SetDue(bool due) { active_ = due; }
    // The player did what the lesson waited for in `turn` (toolTurn, tapTurn,
    // dragTurn, hintTurn): the lesson moves on to that step's end, only while
    // it is that turn.
    void CompleteTurn(TutorialPhase turn);
    // The tutorial is over for good in this run.
    void Finish() {
        active_ = false;
        phase_ = TutorialPhase::over;
    }

private:
    friend class Tutorial;                // its lessons show the way and hand the turn over
    friend struct TutorialStateForTests;  // puts a test straight into a lesson
    void MoveTo(TutorialPhase phase) { phase_ = phase; }
    bool active_ = false;
    TutorialPhase phase_ = TutorialPhase::notStarted;
    Handle<Tutorial> instance_;
};

// What items and tools share while the player handles them.
struct HandlingState {
    bool itemAnimating = false;        // some item's finishing animation runs
    float topBorderY = 0;              // world y: dragged items stay at or below it
    float leftBorderX = 0;             // world x: dragged items stay at or right of it
    std::int32_t activeToolSlot = 0;   // the tool in use, 1..3; 0 = none
    bool toolAnimating = false;        // a tool's cleaning animation runs
    Handle<GameObject> itemBeingDragged;
    bool warnedNoCamera = false;       // the "no main camera" line was written once
};

// The pop-ups, the back key and the prompts of the screens around the rooms.
struct FrontEndState {
    std::string activeMenu;            // name of the open pop-up, "" when none
    bool startInterstitialShown = false;  // the home screen's rate check ran in this run
    std::vector<BackKeyEntry> backKeyActions;  // the back key's actions, the latest on top
    std::string sceneAfterIntro;       // where the start-up scene goes next; "" = the splash
    std::int32_t appStartedNumber = 0; // launches since the rate prompt was last offered
    std::int32_t alreadyRated = 0;     // 1 once rated or declined
    std::int32_t levelReward = 0;      // coins of the daily reward
};

// Sound switches and the managers that live for the whole run.
struct SoundAndAdsState {
    std::int32_t musicOn = 1;          // 1 on, 0 off; music acts only at exactly 1
    std::int32_t soundOn = 1;          // 1 on, 0 off; effects play only at exactly 1
    bool forceTurnOff = false;         // nothing sets it; kept because the dump has always shown it
    bool videoReady = false;           // a rewarded video can be shown
    bool videoStarted = false;         // a rewarded video was asked for and has not answered
    Handle<SoundManager> soundManager;
    Handle<AdsManager> adsManager;
};

struct GameState {
    RoomState room;
    ProgressState progress;
    TutorialState tutorial;
    HandlingState handling;
    FrontEndState frontEnd;
    SoundAndAdsState soundAndAds;
};

// The engine's game state. The game adds it when it registers its types;
// asking an engine that has none is a programming error.
GameState& GameStateOf(Engine& engine);
const GameState& GameStateOf(const Engine& engine);
// Gives engine a fresh game state and room play (state/RoomPlay.h), once per engine.
void AddGameState(Engine& engine);

}  // namespace tidy
