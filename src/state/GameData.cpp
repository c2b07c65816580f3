#include "state/GameData.h"
#include "state/ReadingAids.h"

#include "state/GameState.h"
#include "state/Language.h"
#include "tidy/settings.h"

namespace tidy {

const TypeInfo& GameData::StaticType() {
    static const TypeInfo info = MakeType<GameData>(
        "GameData", Static("CurrentLevel", &GameState::room, &RoomState::number), Static("LastLevel", &GameState::progress, &ProgressState::lastLevel),
        Static("TimeLeft", &GameState::room, &RoomState::timeLeftSec), Static("bOutOfTime", &GameState::room, &RoomState::outOfTime), Static("VideoBonusTime", &GameState::room, &RoomState::videoBonusTimeSec),
        Static("CompletedTasks", &GameState::room, &RoomState::completedTasks), Static("TotalTasks", &GameState::room, &RoomState::totalTasks), Static("HintsLeft", &GameState::room, &RoomState::hintsLeft),
        Static("VideoHints", &GameState::room, &RoomState::videoHints), Static("bWatchVideoReady", &GameState::soundAndAds, &SoundAndAdsState::videoReady),
        Static("bWatchVideoStart", &GameState::soundAndAds, &SoundAndAdsState::videoStarted), Static("AnimationInactiveTime", &GameState::room, &RoomState::animationInactiveSec),
        Static("TestTutorial", &GameState::progress, &ProgressState::testTutorial), Static("TutorialShown", &GameState::progress, &ProgressState::tutorialShown));
    return info;
}

void LoadTutorialProgress(GameState& state, const Settings& store) {
    state.room.outOfTime = false;
    state.progress.tutorialShown = store.GetInt("TUTORIAL", 0);
    state.tutorial.Reset(state.progress.tutorialShown < 1);
}

void StartRoomCounters(RoomState& room) {
    room.outOfTime = false;
    room.timeLeftSec = 300 - room.number * 15;
    room.hintsLeft = 3;
    room.videoHints = 2;
    room.completedTasks = 0;
}

void UnlockNextRoom(GameState& state, Settings& store) {
    int& last = state.progress.lastLevel;
    const int room = state.room.number;
    if (room == last && room <= 7) last = room + 1;
    if (store.GetInt("LastLevel", 1) < last) {
        store.SetInt("LastLevel", last);
        // Saved at once: a crash or a killed process must not cost the room.
        store.Save();
    }
}

void MarkProgressKeys(Settings& store) {
    // A tab or a second instance left open from earlier knows lower values;
    // its saves must not take the progress back.
    store.KeepLargest("LastLevel");
    store.KeepLargest("TUTORIAL");
}

void RecordTutorialFinished(ProgressState& progress, Settings& store) {
    progress.tutorialShown = 1;
    store.SetInt("TUTORIAL", 1);
    store.Save();  // at once, like an unlocked room
}

const TypeInfo& GlobalVariables::StaticType() {
    static const TypeInfo info = MakeType<GlobalVariables>("GlobalVariables", Static("applicationID", &GameState::progress, &ProgressState::applicationId),
                                                           Static("firstTimeMainScene", &GameState::progress, &ProgressState::firstTimeMainScene));
    return info;
}

void GlobalVariables::Awake() {
    GameState& state = GameStateOf(engine());
    state.progress.firstTimeMainScene = false;
    gameObject().DontDestroyOnLoad();
    // A placeholder store identifier of our own; the release build sets the real one.
    state.progress.applicationId = "com.example.tidyrooms";
    options = PlayOptions::Load(engine().settings());
    ApplyReadingAids(engine(), options);
    RunLanguage::Start(engine());
}

}  // namespace tidy
