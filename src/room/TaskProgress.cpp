#include "room/TaskProgress.h"

#include "ads/AdsManager.h"
#include "content/RoomData.h"
#include "frontend/MenuManager.h"
#include "room/GameTimer.h"
#include "room/ParticlesController.h"
#include "room/RoomParts.h"
#include "sound/SoundManager.h"
#include "state/GameData.h"
#include "state/GameState.h"
#include "state/RoomPlay.h"
#include "tidy/animator.h"
#include "tidy/log.h"
#include "tidy/ui.h"

namespace tidy {

TypeInfo TaskProgress::Table() {
    return MakeType<TaskProgress>(
        "TaskProgress", Field("PopUpLevelCompleted", &TaskProgress::popUpLevelCompleted),
        Field("PopUpWIN", &TaskProgress::popUpWin), Field("nextLevelButton", &TaskProgress::nextLevelButton), Field("menuManager", &TaskProgress::menuManager),
        Field("BlockAll", &TaskProgress::blockAll), Field("animTasks", &TaskProgress::animTasks),
        Field("txtCompletedTasks", &TaskProgress::txtCompletedTasks), Field("psController", &TaskProgress::psController),
        Seq("End", &TaskProgress::End), Op("btnNextLevelClick", &TaskProgress::btnNextLevelClick),
        Op("btnReplayClick", &TaskProgress::btnReplayClick), Op("btnHomeClick", &TaskProgress::btnHomeClick));
}

TaskProgress* RoomTaskProgress(Engine& engine, const GameObject& reporter) {
    TaskProgress* progress = RoomPart<TaskProgress>(engine);
    if (!progress) LogError("Task of \"" + reporter.Path() + "\": no room task progress on the main camera to report it to");
    return progress;
}

void TaskProgress::ShowCompletedCount() {
    if (Text* t = txtCompletedTasks.Get()) t->text = std::to_string(StateOf<RoomTasks>(engine()).completed());
}

void TaskProgress::TaskCompleted(Vec3 itemPos) {
    if (SoundManager* sound = SoundManager::Instance(engine())) sound->PlayTaskCompleted();
    Animator* counter = animTasks.Get();
    if (ParticlesController* ps = psController.Get(); ps && counter) {
        GameObject& target = counter->gameObject();
        auto* rt = target.GetComponent<RectTransform>();
        ps->ShootPS(itemPos, rt ? rt->position() : target.position());
    }
    // A report beyond the total counts as the last and clears the room again.
    if (!StateOf<RoomTasks>(engine()).Complete()) {
        if (counter) counter->SetTrigger("tTaskCompleted");
    } else {
        StateOf<RoomPlay>(engine()).Pause(PauseReason::levelEnd);
        if (counter) counter->SetTrigger("tAllTasksCompleted");
        StartCoroutine(End());
    }
    ShowCompletedCount();
    for (const auto& watcher : std::vector(watchers_)) watcher(itemPos);
}

void TaskProgress::WatchReports(std::function<void(Vec3 itemPos)> watcher) { watchers_.push_back(std::move(watcher)); }

void TaskProgress::StopTimer() {
    if (GameTimer* timer = GetComponent<GameTimer>()) timer->StopTimer();
}

Task TaskProgress::End() {
    StopTimer();
    co_await WaitSeconds(kEndDelaySec, Clock::real);
    const std::int32_t room = StateOf<CurrentRoom>(engine()).number();
    if (room < kRoomCount) {
        ShowRoomPopUp(*this, menuManager, popUpLevelCompleted);
        UnlockNextRoom(StateOf<PlayerProgress>(engine()), room, engine().settings());
    } else {
        ShowRoomPopUp(*this, menuManager, popUpWin);  // the last room: nothing left to unlock
    }
}

void TaskProgress::LeaveRoom(Screen screen, bool stopTimer) {
    const std::string scene(ScreenName(screen));
    // The advert is never waited for: without one loaded this only starts a load.
    if (AdsManager* ads = AdsManager::Instance(engine())) ads->ShowInterstitial();
    if (stopTimer) StopTimer();
    PlayButtonClick(engine());
    SetInputBlocked(blockAll, true);
    if (std::string error; !SceneAvailable(engine(), scene, error)) {
        // Loading it anyway would leave no scene at all; the room stays usable.
        LogError("Can't load scene: " + error);
        SetInputBlocked(blockAll, false);
        return;
    }
    engine().LoadScene(scene);
}

void TaskProgress::btnNextLevelClick() {
    StateOf<CurrentRoom>(engine()).ChooseNext();
    // A next room still on its way (see tidy/packages.h) is waited for on
    // the map, which shows how far it is and opens it once it is all there.
    const bool here = ChosenRoomHere(engine());
    LeaveRoom(here ? Screen::room : Screen::map, false);
}

void TaskProgress::btnReplayClick() { LeaveRoom(Screen::room, true); }

void TaskProgress::btnHomeClick() { LeaveRoom(Screen::map, true); }

}  // namespace tidy
