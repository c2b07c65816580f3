// Automation scripts read the run's state from the dump under names they
// have always used; the values come from the owners that keep them.

#include <map>
#include <set>

#include "room/room_fixture.h"
#include "state/state_access.h"
#include "tidy/automation.h"

#include "internal/json.h"

namespace tidy::test {
namespace {

struct RunStateDumpTest : RoomFixture {};

TEST_F(RunStateDumpTest, EveryNameScriptsReadIsThereAndFollowsItsOwner) {
    OpenRoom(2);
    engine->RunFor(3.0);  // past the start hold: the room plays
    StateForTests::SetTimeLeft(*engine, 42);
    StateForTests::SetHintsLeft(*engine, 1);
    StateOf<Handling>(*engine).TakeTool(2);
    const nlohmann::json statics = DumpWorld(*engine)["statics"];

    const std::map<std::string, std::set<std::string>> names = {
        {"AdsManager", {"instance"}},
        {"CleaningTool", {"activeToolNo", "bCleaning", "itemBeingDragged"}},
        {"DailyRewards", {"LevelReward"}},
        {"EscapeButtonManager", {"EscapeButonFunctionStack"}},
        {"GameData", {"AnimationInactiveTime", "CompletedTasks", "CurrentLevel", "HintsLeft", "LastLevel", "TestTutorial",
                      "TimeLeft", "TotalTasks", "TutorialShown", "VideoBonusTime", "VideoHints", "bOutOfTime",
                      "bWatchVideoReady", "bWatchVideoStart"}},
        {"GlobalVariables", {"applicationID", "firstTimeMainScene"}},
        {"IntroLoading", {"sceneAfterIntro"}},
        {"Item", {"LeftBorder", "TopBorder", "bCleaning"}},
        {"MenuManager", {"activeMenu", "bStartInterstitalShown"}},
        {"Rate", {"alreadyRated", "appStartedNumber"}},
        {"RoomScene", {"ToolActionsLeft", "bMoreOptionsMenu", "bPause", "bTaskAnim", "selectedRoom"}},
        {"SoundManager", {"forceTurnOff", "musicOn", "soundOn"}},
        {"Tutorial", {"Instance", "TutorialPhase", "bTutorial"}},
    };
    for (const auto& [type, fields] : names) {
        ASSERT_TRUE(statics.contains(type)) << type;
        std::set<std::string> shown;
        for (const auto& [name, value] : statics[type].items()) shown.insert(name);
        EXPECT_EQ(shown, fields) << type;
    }

    const nlohmann::json& gameData = statics["GameData"];
    EXPECT_EQ(gameData["CurrentLevel"], 2);
    EXPECT_EQ(statics["RoomScene"]["selectedRoom"], 2);
    EXPECT_EQ(gameData["TimeLeft"], 42);
    EXPECT_EQ(gameData["HintsLeft"], 1);
    EXPECT_EQ(gameData["TotalTasks"], StateOf<RoomTasks>(*engine).total());
    EXPECT_GT(gameData["TotalTasks"].get<int>(), 0);
    EXPECT_EQ(statics["CleaningTool"]["activeToolNo"], 2);
    EXPECT_EQ(statics["RoomScene"]["bPause"], false);
    EXPECT_EQ(statics["RoomScene"]["ToolActionsLeft"].size(), 3u);
    EXPECT_EQ(statics["EscapeButtonManager"]["EscapeButonFunctionStack"], nlohmann::json::array({"btnPauseClick"}));
    EXPECT_EQ(statics["IntroLoading"]["sceneAfterIntro"], "Room");
    StateOf<Handling>(*engine).PutDownTool(2);
}

}  // namespace
}  // namespace tidy::test
