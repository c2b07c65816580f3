// The game's own first seconds over a damaged store: the home screen saves
// at once, before the player does anything, and that save must keep every
// entry that could be read and the damaged file beside it.

#include <gtest/gtest.h>

#include <fstream>

#include "frontend/IntroLoading.h"
#include "frontend/MenuManager.h"
#include "game/Game.h"
#include "state/GameData.h"
#include "test_support.h"
#include "tidy/log.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

TEST(StoreAtLaunch, ADamagedLineCostsOnlyThatLine) {
    TempDir data;
    const std::string stored =
        "\xEF\xBB\xBF# tidy-rooms settings 1\r\ni LastLevel 5\r\ni SoundOn 0\r\ni TUTORIAL 1\r\n"
        "i appStartedNumber 2\r\n\x01\x02 damaged\r\ns VremeQuit \xFF\xFE\r\n";
    std::ofstream(data.path() / "settings.txt", std::ios::binary) << stored;
    {
        LogCapture log;
        auto engine = MakeEngine(TIDY_SOURCE_ASSETS, data.str());
        GameHooks().registerTypes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("Intro"));
        engine->RunFor(3.0);  // splash, then the home screen and its first save
        EXPECT_EQ(engine->sceneName(), "Home");
        EXPECT_EQ(log.Count("settings.txt line 6: garbled entry"), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(log.Count("settings.txt line 7: not UTF-8"), 1) << ::testing::PrintToString(log.Lines());
        engine->NotifyQuit();
    }
    Settings after(data.str());
    EXPECT_EQ(after.GetInt("LastLevel", -1), 5);
    EXPECT_EQ(after.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(after.GetInt("TUTORIAL", -1), 1);
    EXPECT_EQ(after.GetInt("appStartedNumber", -1), 3) << "this launch counted on top of the stored two";
    auto backup = ReadTextFile(data.str() + "/settings.txt.bak");
    ASSERT_TRUE(backup) << backup.error;
    EXPECT_NE(backup.value->find("i LastLevel 5"), std::string::npos) << "the replaced file is kept";
}

}  // namespace
}  // namespace tidy::test
