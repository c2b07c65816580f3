#pragma once
// Task progress and the level's end, on the room's main camera object:
// counts every finished task with its sound and particles, clears the room
// at the last one, and the three buttons that leave the room (next room,
// same room again, the map).

#include <functional>
#include <vector>

#include "state/Screens.h"
#include "tidy/engine.h"

namespace tidy {

class Animator;
class CanvasGroup;
class MenuManager;
class ParticlesController;
class Text;

class TaskProgress : public Behaviour<TaskProgress> {
public:
    static TypeInfo Table();

    // ---- set in the scene
    Handle<GameObject> popUpLevelCompleted;  // rooms 1 to 7 cleared
    Handle<GameObject> popUpWin;             // room 8 cleared
    Handle<GameObject> nextLevelButton;      // on popUpLevelCompleted
    Handle<MenuManager> menuManager;
    Handle<CanvasGroup> blockAll;            // the room's input blocker
    // The task counter: its triggers "tTaskCompleted" and "tAllTasksCompleted";
    // its position is where task particles fly to.
    Handle<Animator> animTasks;
    Handle<Text> txtCompletedTasks;
    Handle<ParticlesController> psController;

    // Delay between the last task and the level-completed (or win) pop-up.
    static constexpr double kEndDelaySec = 1.0;

    // An item finished its task at itemPos (world): counts it with sound and
    // particles; the last one clears the room.
    void TaskCompleted(Vec3 itemPos);
    // watcher hears every report once it was counted, inside the item's
    // call (for tools and tests that follow the room's progress).
    void WatchReports(std::function<void(Vec3 itemPos)> watcher);
    // The counter shows the tasks counted so far.
    void ShowCompletedCount();
    // Timed sequence: stops the countdown, then after kEndDelaySec opens the
    // level-completed pop-up and unlocks the next room (room 8: the win pop-up).
    Task End();
    // Pop-up buttons; each asks for an interstitial and loads at once.
    void btnNextLevelClick();  // "Room" with the next room ("Map" while its files are on their way)
    void btnReplayClick();     // "Room" with the same room
    void btnHomeClick();       // "Map"

private:
    // What the three leaving buttons share: interstitial, (timer stopped),
    // click, input blocked, scene loaded at once.
    void LeaveRoom(Screen screen, bool stopTimer);
    void StopTimer();
    std::vector<std::function<void(Vec3)>> watchers_;
};

// The room's task progress, for the items that report to it; null outside a
// room. A report without one is a scene fault: one line naming the reporter.
TaskProgress* RoomTaskProgress(Engine& engine, const GameObject& reporter);

}  // namespace tidy
