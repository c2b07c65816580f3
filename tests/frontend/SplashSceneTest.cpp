// The splash screen: the launch counter, the progress bar's second, and the
// way on to the home screen (and its rate check) from the program's start.

#include "frontend/SplashScene.h"
#include "screens_fixture.h"
#include "tidy/packages.h"
#include "tidy/resources.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

using SplashTest = ScreensFixture;

struct LaunchCase {
    const char* name;
    int stored;  // -1: no key
    int written;
};

class SplashLaunchTest : public ScreensFixture, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(SplashLaunchTest, CountsTheLaunchUnderAppStartedNumber) {
    // With -1 the key is left unset, so the first launch takes the path for a missing key and not
    // the one for a stored 0.
    if (GetParam().stored >= 0) engine->settings().SetInt("appStartedNumber", GetParam().stored);
    StartGame();
    engine->StepFixed();  // the splash starts
    // The default of -1 matches no expected count, so a key that was not written fails here.
    EXPECT_EQ(engine->settings().GetInt("appStartedNumber", -1), GetParam().written);
    EXPECT_EQ(Controller<SplashScene>()->appStartedNumber, GetParam().written);
}

// 2147483647 is the largest 32-bit int. Adding one would overflow, so the count has to stay there.
INSTANTIATE_TEST_SUITE_P(Launches, SplashLaunchTest,
                         ::testing::Values(LaunchCase{"FirstLaunch", -1, 1}, LaunchCase{"StoredZero", 0, 1},
                                           LaunchCase{"SixthLaunch", 5, 6}, LaunchCase{"StaysAtTheLargestCount", 2147483647, 2147483647}),
                         CaseName{});

TEST_F(SplashTest, SplashFillsItsBarForAboutASecondThenOpensHome) {
    StartGame();
    engine->StepFixed();
    Image* bar = ImageAt("ProgressBar");
    ASSERT_NE(bar, nullptr);
    // One step adds 0.05, so 20 steps fill the bar.
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.05f) << "the first step runs as the splash starts";
    engine->RunFor(0.5);
    // Half a second brings about ten more steps: 0.05 + 10 * 0.05 = 0.55. The tolerance is one
    // step either way, plus a little for float rounding.
    EXPECT_NEAR(bar->fillAmount, 0.55f, 0.051f);
    EXPECT_EQ(engine->sceneName(), "Splash");
    // The half second already run is added, so this is the time for the whole splash.
    const double took = 0.5 + RunUntilScene("Home", 2.0);
    EXPECT_NEAR(took, 1.0, 0.06);
    EXPECT_TRUE(Stack() == std::vector<std::string>{"ExitGame"});
}

// A web page on a slow line: the home screen's files and the map's come in
// packages after the splash's. The full bar waits for the home screen, and
// the play button's map waits for its own, each opening the moment its
// package is all here.
TEST_F(SplashTest, TheFullBarWaitsForTheHomeScreenAndPlayWaitsForTheMap) {
    AssetPackages& packages = engine->resources().packages();
    packages.Add("home", 1000, {"scenes/Home.json", "sprites/ui/HomeBg.png"});
    packages.Add("map", 500, {"scenes/Map.json"});
    PackageProgress home{100, 0, false}, map{0, 0, false};
    packages.SetSource([&](std::size_t i) { return i == 0 ? home : map; });
    StartGame();
    engine->StepFixed();
    Image* bar = ImageAt("ProgressBar");
    ASSERT_NE(bar, nullptr);
    engine->RunFor(3.0);
    EXPECT_EQ(engine->sceneName(), "Splash") << "never half a home screen";
    EXPECT_GE(bar->fillAmount, 1.0f) << "the bar stays full meanwhile";
    home = {1000, 0, true};
    EXPECT_LE(RunUntilScene("Home", 0.5), 2 / 60.0 + 1e-9) << "opens the moment its files are here";
    EXPECT_TRUE(Stack() == std::vector<std::string>{"ExitGame"});

    engine->StepFixed();
    Click("Canvas/BtnPlay");
    engine->RunFor(2.0);
    EXPECT_EQ(engine->sceneName(), "Home") << "never half a map";
    map = {500, 0, true};
    EXPECT_LE(RunUntilScene("Map", 0.5), 2 / 60.0 + 1e-9);
}

// "--room 3" (or ?room=3 on the page) while one of the room's packages is on
// its way: the intro opens the room the frame the last of them is here.
struct HeldCase {
    const char* name;
    const char* file;  // the file whose package is on its way
};

class IntroRoomWaitTest : public ScreensFixture, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(IntroRoomWaitTest, ARoomAskedForOpensOnceItsScreenTheMapAndItsContentAreHere) {
    AssetPackages& packages = engine->resources().packages();
    packages.Add("held", 1000, {GetParam().file});
    bool here = false;
    packages.SetSource([&](std::size_t) { return PackageProgress{0, 0, here}; });
    StateOf<CurrentRoom>(*engine).Choose(3);
    StateOf<FrontEnd>(*engine).GoAfterIntro("Room");
    ASSERT_TRUE(engine->LoadSceneNow("Intro"));
    engine->RunFor(2.0);
    EXPECT_EQ(engine->sceneName(), "Intro") << "never half a room";
    here = true;
    EXPECT_LE(RunUntilScene("Room", 0.5), 2 / 60.0 + 1e-9);
    engine->StepFixed();
    EXPECT_GT(StateOf<RoomTasks>(*engine).total(), 0) << "room 3 was built";
}

INSTANTIATE_TEST_SUITE_P(Held, IntroRoomWaitTest,
                         ::testing::Values(HeldCase{"TheRoomScreen", "scenes/Room.json"}, HeldCase{"TheMap", "scenes/Map.json"},
                                           HeldCase{"TheRoomsContent", "roomdata/Room3.json"}),
                         CaseName{});

TEST_F(SplashTest, BackKeyDoesNothingOnTheSplash) {
    StartGame();
    engine->StepFixed();
    Back();
    EXPECT_EQ(engine->sceneName(), "Splash");
    EXPECT_TRUE(Stack().empty());
    RunUntilScene("Home", 2.0);
}

TEST_F(SplashTest, SixthLaunchShowsTheRatePromptAtHomeAndResetsTheCounter) {
    engine->settings().SetInt("appStartedNumber", 5);
    ReachHome();
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpRate");
    EXPECT_EQ(engine->settings().GetInt("appStartedNumber", -1), 0);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpRate"}));
}

TEST_F(SplashTest, FifthLaunchReachesHomeWithoutThePrompt) {
    engine->settings().SetInt("appStartedNumber", 4);
    ReachHome();
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpRate")) << "the prompt is hidden at start";
    EXPECT_EQ(engine->settings().GetInt("appStartedNumber", -1), 5);
}

}  // namespace
}  // namespace tidy::test
