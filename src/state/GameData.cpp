#include "state/GameData.h"
#include "state/ReadingAids.h"

#include "content/RoomData.h"
#include "state/GameState.h"
#include "state/Language.h"
#include "tidy/settings.h"
#include "state/StoreKeys.h"

namespace tidy {

TypeInfo GameData::Table() {
    return MakeType<GameData>(
        "GameData", Static("CurrentLevel", &CurrentRoom::number), Static("LastLevel", &PlayerProgress::lastLevel),
        Static("TimeLeft", &Countdown::timeLeftSec), Static("bOutOfTime", &Countdown::outOfTime), Static("VideoBonusTime", &Countdown::videoBonusTimeSec),
        Static("CompletedTasks", &RoomTasks::completed), Static("TotalTasks", &RoomTasks::total), Static("HintsLeft", &RoomHints::hintsLeft),
        Static("VideoHints", &RoomHints::videoHints), Static("bWatchVideoReady", &VideoOffer::videoReady),
        Static("bWatchVideoStart", &VideoOffer::videoStarted), Static("AnimationInactiveTime", &FrontEnd::animationInactiveSec),
        Static("TestTutorial", &PlayerProgress::testTutorial), Static("TutorialShown", &PlayerProgress::tutorialShown));
}

void LoadTutorialProgress(Engine& engine) {
    StateOf<Countdown>(engine).ClearOutOfTime();
    PlayerProgress& progress = StateOf<PlayerProgress>(engine);
    progress.LoadTutorialShown(engine.settings().GetInt(store_keys::kTutorial, 0));
    StateOf<TutorialState>(engine).Reset(progress.tutorialShown() < 1);
}

void UnlockNextRoom(PlayerProgress& progress, std::int32_t clearedRoom, Settings& store) {
    progress.Cleared(clearedRoom, kRoomCount);
    if (store.GetInt(store_keys::kLastLevel, 1) < progress.lastLevel()) {
        store.SetInt(store_keys::kLastLevel, progress.lastLevel());
        // Saved at once: a crash or a killed process must not cost the room.
        store.Save();
    }
}

void MarkProgressKeys(Settings& store) {
    // A tab or a second instance left open from earlier knows lower values;
    // its saves must not take the progress back.
    store.KeepLargest(store_keys::kLastLevel);
    store.KeepLargest(store_keys::kTutorial);
}

void RecordTutorialFinished(PlayerProgress& progress, Settings& store) {
    progress.TutorialFinished();
    store.SetInt(store_keys::kTutorial, 1);
    store.Save();  // at once, like an unlocked room
}

TypeInfo GlobalVariables::Table() {
    return MakeType<GlobalVariables>("GlobalVariables", Static("applicationID", &PlayerProgress::applicationId),
                                                           Static("firstTimeMainScene", &PlayerProgress::firstTimeMainScene));
}

void GlobalVariables::Awake() {
    gameObject().DontDestroyOnLoad();
    // A placeholder store identifier of our own; the release build sets the real one.
    StateOf<PlayerProgress>(engine()).StartRun("com.example.tidyrooms");
    options = PlayOptions::Load(engine().settings());
    ApplyReadingAids(engine(), options);
    RunLanguage::Start(engine());
}

}  // namespace tidy
