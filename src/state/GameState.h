#pragma once
// Everything the game remembers for the length of a run, across scene loads,
// as owners: each keeps one concern's state private, offers what may happen
// to it as methods that keep its rules, and lets everyone read it. One of
// each per engine, kept by the engine as services (see tidy/services.h) and
// reached with StateOf<Owner>(engine), so a second engine in the same
// process starts from these defaults. The automation dump shows them under
// the names the classes using them give (`Static(...)` rows in their tables).
//
// Who changes what (the rest only read):
//   RoomPlay (state/RoomPlay.h)  whether the room plays: the PauseReason owners
//   CurrentRoom                  the map, the next-room button, start options; RoomScene opens its data
//   Countdown                    RoomScene starts it, GameTimer ticks it, ExtraTime grants bonus time
//   RoomTasks                    RoomScene counts the tasks, TaskProgress completes them, tools spend theirs
//   RoomHints                    RoomScene fills them, Hints spends them
//   Handling                     Item and CleaningTool (RoomScene sets the drag borders)
//   TutorialState                the tutorial only (see below)
//   PlayerProgress               GameData's operations, the map, the tutorial, the home screen
//   FrontEnd                     MenuManager, EscapeButtonManager, Rate, DailyRewards, PauseMenu
//   SoundSwitches                SoundManager and the sound buttons that go through it
//   VideoOffer                   AdsManager, VideoRequests; a room starts without one

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/BackKeyEntry.h"
#include "state/RoomPlay.h"  // whether the room plays, and who holds it still
#include "tidy/engine.h"
#include "tidy/handle.h"
#include "tidy/math.h"

namespace tidy {

class Engine;
class GameObject;
class Tutorial;
class SoundManager;
class AdsManager;
struct RoomData;
struct StateForTests;  // lets a test set up a moment of play (tests/state/state_access.h)

// The room being played, or the one the map opens next.
class CurrentRoom {
public:
    std::int32_t number() const { return number_; }  // 1..kRoomCount
    // The room's data while it is played; owned by the engine's RoomCatalogue.
    const RoomData* data() const { return data_; }

    // The map, a start option or a test picks room `number`.
    void Choose(std::int32_t number) { number_ = number; }
    // The next-room button: the room after this one.
    void ChooseNext() { number_ += 1; }
    // The room's set-up opened its data (null when it could not).
    void Opened(const RoomData* data) { data_ = data; }

private:
    std::int32_t number_ = 1;
    const RoomData* data_ = nullptr;
};

// The room's countdown.
class Countdown {
public:
    std::int32_t timeLeftSec() const { return timeLeftSec_; }
    // The room was told its time is out, and no bonus time came since.
    bool outOfTime() const { return outOfTime_; }
    // What a bonus-time video grants.
    std::int32_t videoBonusTimeSec() const { return videoBonusTimeSec_; }
    // No time is left (the countdown never goes below 0).
    bool expired() const { return timeLeftSec_ <= 0; }

    // Room `roomNumber` starts with its full time; later rooms get less.
    void StartRoom(std::int32_t roomNumber) {
        outOfTime_ = false;
        timeLeftSec_ = 300 - roomNumber * 15;
    }
    // One second of play went by.
    void TickSecond() { timeLeftSec_ = timeLeftSec_ > 1 ? timeLeftSec_ - 1 : 0; }
    // The time-out was reported to the room.
    void RunOut() { outOfTime_ = true; }
    // A watched video: the bonus time, and the room plays on.
    void GrantBonusTime() {
        timeLeftSec_ = videoBonusTimeSec_;
        outOfTime_ = false;
    }
    // A screen starts afresh: nothing has run out.
    void ClearOutOfTime() { outOfTime_ = false; }

private:
    friend struct StateForTests;
    std::int32_t timeLeftSec_ = 285;
    bool outOfTime_ = false;
    std::int32_t videoBonusTimeSec_ = 60;
};

// The room's tasks and how many each tool slot still has.
class RoomTasks {
public:
    std::int32_t completed() const { return completed_; }
    std::int32_t total() const { return total_; }
    // Every task is done (also before any is counted: 0 of 0).
    bool allDone() const { return completed_ == total_; }
    // The next completed task is the last one.
    bool lastOneLeft() const { return completed_ + 1 == total_; }
    // Per tool slot 1..3 (index 0..2): tasks the tool still has.
    const std::array<std::int32_t, 3>& toolActionsLeft() const { return toolActionsLeft_; }

    // The room's set-up starts: no tasks yet, no tool work.
    void BeginRoom() {
        completed_ = 0;
        total_ = 0;
        toolActionsLeft_ = {0, 0, 0};
    }
    // The set-up counts one more task.
    void AddTask() { total_ += 1; }
    // ...which tool slot `slot` (1..3) does.
    void AddToolAction(int slot) { toolActionsLeft_[SlotIndex(slot)] += 1; }
    // A task completed; reports beyond the total count as the last one.
    // Returns whether every task is done now.
    bool Complete() {
        completed_ = completed_ + 1 < total_ ? completed_ + 1 : total_;
        return completed_ == total_;
    }
    // Tool slot `slot` did one task; returns whether it has none left.
    bool SpendToolAction(int slot) {
        std::int32_t& left = toolActionsLeft_[SlotIndex(slot)];
        left -= 1;
        return left <= 0;
    }

private:
    friend struct StateForTests;
    static std::size_t SlotIndex(int slot);  // asserts 1..3
    std::int32_t completed_ = 0;
    std::int32_t total_ = 24;
    std::array<std::int32_t, 3> toolActionsLeft_{0, 0, 0};
};

// The room's hints: free ones first, then ones a video earns.
class RoomHints {
public:
    std::int32_t hintsLeft() const { return hintsLeft_; }
    // Hints a video may still earn in this room.
    std::int32_t videoHints() const { return videoHints_; }

    // A room starts with its free hints.
    void StartRoom() {
        hintsLeft_ = 3;
        videoHints_ = 2;
    }
    // A free hint is shown; asserts one was left.
    void UseFreeHint();

private:
    friend struct StateForTests;
    std::int32_t hintsLeft_ = 3;
    std::int32_t videoHints_ = 2;
};

// What items and tools share while the player handles them, and their
// finishing animations.
class Handling {
public:
    bool itemAnimating() const { return itemAnimating_; }  // some item's finishing animation runs
    bool toolAnimating() const { return toolAnimating_; }  // a tool's cleaning animation runs
    // A task's or a tool's finishing animation (or its flying particles) runs.
    bool taskAnimating() const { return taskAnimating_; }
    std::int32_t activeToolSlot() const { return activeToolSlot_; }  // 1..3; 0 = none
    float topBorderY() const { return topBorderY_; }
    float leftBorderX() const { return leftBorderX_; }
    // Nothing sets it; kept because the dump has always shown it.
    const Handle<GameObject>& itemBeingDragged() const { return itemBeingDragged_; }

    // Dragged items stay at or right of world x leftX and at or below world y topY.
    void SetDragBorders(float leftX, float topY) {
        leftBorderX_ = leftX;
        topBorderY_ = topY;
    }
    // p moved inside the drag borders.
    Vec3 KeptInBorders(Vec3 p) const {
        if (p.x <= leftBorderX_) p.x = leftBorderX_;
        if (p.y >= topBorderY_) p.y = topBorderY_;
        return p;
    }
    // Tool slot `slot` (1..3) is picked up; no other may be.
    void TakeTool(std::int32_t slot) { activeToolSlot_ = slot; }
    // Tool slot `slot` is put down (another one in use stays so).
    void PutDownTool(std::int32_t slot) {
        if (activeToolSlot_ == slot) activeToolSlot_ = 0;
    }
    // A tool starts its room afresh: none in use.
    void NoToolInUse() { activeToolSlot_ = 0; }

    void StartItemAnimation() { itemAnimating_ = true; }
    void EndItemAnimation() { itemAnimating_ = false; }
    void StartToolAnimation() { toolAnimating_ = true; }
    void EndToolAnimation() { toolAnimating_ = false; }
    // A task completes: its finishing runs until the particles settle.
    void StartTaskAnimation() { taskAnimating_ = true; }
    // The particles settled: the finishing runs on while particlesFlying or
    // an item's or a tool's animation does.
    void SettleTaskAnimation(bool particlesFlying) { taskAnimating_ = particlesFlying || toolAnimating_ || itemAnimating_; }
    // A room starts: nothing finishing.
    void EndTaskAnimation() { taskAnimating_ = false; }

    // The first call is true, later ones false: the "no main camera" line is written once.
    bool FirstNoCameraWarning() {
        const bool first = !warnedNoCamera_;
        warnedNoCamera_ = true;
        return first;
    }

private:
    bool itemAnimating_ = false;
    bool toolAnimating_ = false;
    bool taskAnimating_ = false;
    std::int32_t activeToolSlot_ = 0;
    float topBorderY_ = 0;
    float leftBorderX_ = 0;
    Handle<GameObject> itemBeingDragged_;
    bool warnedNoCamera_ = false;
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

// The player's progress across rooms and launches.
class PlayerProgress {
public:
    std::int32_t lastLevel() const { return lastLevel_; }  // highest room the map opens this run
    std::int32_t tutorialShown() const { return tutorialShown_; }  // 1 once the tutorial was finished ("TUTORIAL")
    bool testTutorial() const { return testTutorial_; }  // play the tutorial even when it was finished
    // The play button was pressed since the start-up scene.
    bool firstTimeMainScene() const { return firstTimeMainScene_; }
    const std::string& applicationId() const { return applicationId_; }  // the store identifier, a build setting

    // The map opens at least rooms 1..room from now on.
    void OpenRoomsUpTo(std::int32_t room) {
        if (lastLevel_ < room) lastLevel_ = room;
    }
    // Room `room` was cleared: when it was the highest open one, the next
    // opens (up to `lastRoom`).
    void Cleared(std::int32_t room, std::int32_t lastRoom) {
        if (room == lastLevel_ && room < lastRoom) lastLevel_ = room + 1;
    }
    // The map's reset: only the first room is open.
    void ResetRooms() { lastLevel_ = 1; }
    // What the store says of the tutorial ("TUTORIAL").
    void LoadTutorialShown(std::int32_t stored) { tutorialShown_ = stored; }
    void TutorialFinished() { tutorialShown_ = 1; }
    // A tutorial test run: it plays even when finished before.
    void PlayTutorialAlways(bool on) { testTutorial_ = on; }
    // A test run's tutorial starts as if never shown.
    void ForgetTutorialShown() { tutorialShown_ = 0; }
    // The start-up scene: this run's store identifier; the play button not yet pressed.
    void StartRun(std::string applicationId) {
        applicationId_ = std::move(applicationId);
        firstTimeMainScene_ = false;
    }
    void PlayPressed() { firstTimeMainScene_ = true; }

private:
    friend struct StateForTests;
    std::int32_t lastLevel_ = 1;
    std::int32_t tutorialShown_ = 0;
    bool testTutorial_ = false;
    bool firstTimeMainScene_ = false;
    std::string applicationId_;
};

// The pop-ups, the back key and the prompts of the screens around the rooms.
class FrontEnd {
public:
    // Name of the open pop-up, "" when none.
    const std::string& activeMenu() const { return activeMenu_; }
    bool menuOpen() const { return !activeMenu_.empty(); }
    // The home screen's rate check ran in this run.
    bool startInterstitialShown() const { return startInterstitialShown_; }
    // The back key's actions, the latest on top (last).
    const std::vector<BackKeyEntry>& backKeyActions() const { return backKeyActions_; }
    // Where the start-up scene goes next; "" = the splash.
    const std::string& sceneAfterIntro() const { return sceneAfterIntro_; }
    std::int32_t appStartedNumber() const { return appStartedNumber_; }  // launches since the rate prompt was last offered
    std::int32_t alreadyRated() const { return alreadyRated_; }          // 1 once rated or declined
    std::int32_t levelReward() const { return levelReward_; }            // the daily reward's day
    // The room's options menu is out.
    bool optionsMenuOpen() const { return optionsMenuOpen_; }
    // How long input stays blocked while a room's pop-up animates in or out.
    float animationInactiveSec() const { return 3.0f; }

    // Pop-up `name` opened; it is the active one.
    void MenuOpened(std::string name) { activeMenu_ = std::move(name); }
    // Pop-up `name` closed; the active one stays when it was another.
    void MenuClosed(const std::string& name) {
        if (activeMenu_ == name) activeMenu_.clear();
    }
    // A screen starts with no pop-up open.
    void NoMenuOpen() { activeMenu_.clear(); }
    // True the first time in a run: the home screen's rate check is due.
    bool TakeStartRateCheck() {
        const bool first = !startInterstitialShown_;
        startInterstitialShown_ = true;
        return first;
    }

    void PushBackKey(BackKeyEntry entry) { backKeyActions_.push_back(std::move(entry)); }
    void PopBackKey() {
        if (!backKeyActions_.empty()) backKeyActions_.pop_back();
    }
    // Pops entry only when it is on top.
    void PopBackKeyIf(const BackKeyEntry& entry) {
        if (!backKeyActions_.empty() && backKeyActions_.back() == entry) backKeyActions_.pop_back();
    }
    // A scene loads: its own entry (if any) is the only one.
    void ResetBackKeys() { backKeyActions_.clear(); }

    void GoAfterIntro(std::string_view scene) { sceneAfterIntro_ = scene; }
    // The rate prompt's answer as the store has it ("alreadyRated").
    void LoadRated(std::int32_t stored) { alreadyRated_ = stored; }
    // Launches since the prompt was last offered ("appStartedNumber"; 0 once it is offered).
    void CountLaunches(std::int32_t launches) { appStartedNumber_ = launches; }
    // The player rated or declined.
    void Rated() { alreadyRated_ = 1; }
    void SetRewardDay(std::int32_t day) { levelReward_ = day; }
    void SetOptionsMenuOpen(bool open) { optionsMenuOpen_ = open; }

private:
    std::string activeMenu_;
    bool startInterstitialShown_ = false;
    std::vector<BackKeyEntry> backKeyActions_;
    std::string sceneAfterIntro_;
    std::int32_t appStartedNumber_ = 0;
    std::int32_t alreadyRated_ = 0;
    std::int32_t levelReward_ = 0;
    bool optionsMenuOpen_ = false;
};

// The sound switches, as stored: 1 on, 0 off; a stored value other than 1
// (a damaged store) plays nothing but is shown as it is.
class SoundSwitches {
public:
    std::int32_t musicOn() const { return musicOn_; }
    std::int32_t soundOn() const { return soundOn_; }
    bool musicPlays() const { return musicOn_ == 1; }
    bool soundPlays() const { return soundOn_ == 1; }
    // Nothing sets it; kept because the dump has always shown it.
    bool forceTurnOff() const { return forceTurnOff_; }

    void SetMusic(std::int32_t on) { musicOn_ = on; }
    void SetSound(std::int32_t on) { soundOn_ = on; }

private:
    std::int32_t musicOn_ = 1;
    std::int32_t soundOn_ = 1;
    bool forceTurnOff_ = false;
};

// Whether a rewarded video can be offered, and whether one was asked for.
class VideoOffer {
public:
    bool videoReady() const { return videoReady_; }
    // Asked for and not answered yet.
    bool videoStarted() const { return videoStarted_; }

    void SetReady(bool ready) { videoReady_ = ready; }
    void Asked() { videoStarted_ = true; }
    // A room starts: nothing known, nothing asked.
    void Forget() {
        videoReady_ = false;
        videoStarted_ = false;
    }

private:
    bool videoReady_ = false;
    bool videoStarted_ = false;
};

// The one object of type T that lives for the whole run (SoundManager,
// AdsManager), remembered by its Instance function once found.
template <class T>
struct RunInstance {
    Handle<T> instance;
};

// The engine's owner of type T (RoomPlay, CurrentRoom, Countdown, RoomTasks,
// RoomHints, Handling, TutorialState, PlayerProgress, FrontEnd, SoundSwitches,
// VideoOffer, RunInstance<...>); AddGameState adds them before the first scene. Asking
// an engine that has none is a programming error.
template <class T>
T& StateOf(Engine& engine) {
    return engine.services().Get<T>();
}
template <class T>
const T& StateOf(const Engine& engine) {
    return engine.services().Get<T>();
}

// Whether every file of the screen (a scene name: "Home", "Map", ...) has
// arrived, always where the host has all files from the start. A host that
// brings them later packs each screen's files with its scene file, or in an
// earlier package, so the scene file's package tells.
bool ScreenHere(Engine& engine, std::string_view sceneName);

// Whether every file of the chosen room has arrived (always, where the
// host has all files from the start), so that the room can be built whole:
// its own, the room screen's and the map's, where its home button leads.
bool ChosenRoomHere(Engine& engine);

// Gives engine fresh owners (these and RoomPlay, state/RoomPlay.h), once per engine.
void AddGameState(Engine& engine);

}  // namespace tidy
