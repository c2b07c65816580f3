#include "state/GameData.h"

#include "room/Tutorial.h"
#include "tidy/settings.h"

namespace tidy {

std::int32_t GameData::CurrentLevel = 1;
std::int32_t GameData::LastLevel = 1;
std::int32_t GameData::TimeLeft = 285;
bool GameData::bOutOfTime = false;
std::int32_t GameData::VideoBonusTime = 60;
std::int32_t GameData::CompletedTasks = 0;
std::int32_t GameData::TotalTasks = 24;
std::int32_t GameData::HintsLeft = 3;
std::int32_t GameData::VideoHints = 2;
bool GameData::bWatchVideoReady = false;
bool GameData::bWatchVideoStart = false;
float GameData::AnimationInactiveTime = 3.0f;
bool GameData::TestTutorial = false;
std::int32_t GameData::TutorialShown = 0;

const TypeInfo& GameData::StaticType() {
    static const TypeInfo info = MakeType<GameData>(
        "GameData", Field("Score", &GameData::Score), Static("CurrentLevel", &CurrentLevel), Static("LastLevel", &LastLevel),
        Static("TimeLeft", &TimeLeft), Static("bOutOfTime", &bOutOfTime), Static("VideoBonusTime", &VideoBonusTime),
        Static("CompletedTasks", &CompletedTasks), Static("TotalTasks", &TotalTasks), Static("HintsLeft", &HintsLeft),
        Static("VideoHints", &VideoHints), Static("bWatchVideoReady", &bWatchVideoReady),
        Static("bWatchVideoStart", &bWatchVideoStart), Static("AnimationInactiveTime", &AnimationInactiveTime),
        Static("TestTutorial", &TestTutorial), Static("TutorialShown", &TutorialShown));
    return info;
}

void GameData::Init(const Settings& store) {
    bOutOfTime = false;
    TutorialShown = store.GetInt("TUTORIAL", 0);
    Tutorial::bTutorial = TutorialShown < 1;
    Tutorial::TutorialPhase = 0;
}

void GameData::SetNewLevel() {
    bOutOfTime = false;
    TimeLeft = 300 - CurrentLevel * 15;
    HintsLeft = 3;
    VideoHints = 2;
    CompletedTasks = 0;
}

void GameData::UnlockLevel(Settings& store) {
    if (CurrentLevel == LastLevel && CurrentLevel <= 7) LastLevel = CurrentLevel + 1;
    if (store.GetInt("LastLevel", 1) < LastLevel) {
        store.SetInt("LastLevel", LastLevel);
        // Saved at once: a crash or a killed process must not cost the room.
        store.Save();
    }
}

void GameData::TuturialOver(Settings& store) {
    TutorialShown = 1;
    store.SetInt("TUTORIAL", 1);
    store.Save();  // at once, like an unlocked room
}

void GameData::ResetStatics() {
    CurrentLevel = 1;
    LastLevel = 1;
    TimeLeft = 285;
    bOutOfTime = false;
    VideoBonusTime = 60;
    CompletedTasks = 0;
    TotalTasks = 24;
    HintsLeft = 3;
    VideoHints = 2;
    bWatchVideoReady = false;
    bWatchVideoStart = false;
    AnimationInactiveTime = 3.0f;
    TestTutorial = false;
    TutorialShown = 0;
}

std::string GlobalVariables::applicationID;
bool GlobalVariables::firstTimeMainScene = false;

const TypeInfo& GlobalVariables::StaticType() {
    static const TypeInfo info = MakeType<GlobalVariables>("GlobalVariables", Static("applicationID", &applicationID),
                                                           Static("firstTimeMainScene", &firstTimeMainScene));
    return info;
}

void GlobalVariables::Awake() {
    firstTimeMainScene = false;
    gameObject().DontDestroyOnLoad();
    // A placeholder store identifier of our own; the release build sets the real one.
    applicationID = "com.example.tidyrooms";
    options = PlayOptions::Load(engine().settings());
}

}  // namespace tidy
