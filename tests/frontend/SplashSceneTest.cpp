// The splash screen: the launch counter, the progress bar's second, and the
// way on to the home screen (and its rate check) from the program's start.

#include "frontend/SplashScene.h"
#include "screens_fixture.h"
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
    if (GetParam().stored >= 0) engine->settings().SetInt("appStartedNumber", GetParam().stored);
    StartGame();
    engine->StepFixed();  // the splash starts
    EXPECT_EQ(engine->settings().GetInt("appStartedNumber", -1), GetParam().written);
    EXPECT_EQ(Controller<SplashScene>()->appStartedNumber, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Launches, SplashLaunchTest,
                         ::testing::Values(LaunchCase{"FirstLaunch", -1, 1}, LaunchCase{"StoredZero", 0, 1},
                                           LaunchCase{"SixthLaunch", 5, 6}, LaunchCase{"StaysAtTheLargestCount", 2147483647, 2147483647}),
                         CaseName{});

TEST_F(SplashTest, SplashFillsItsBarForAboutASecondThenOpensHome) {
    StartGame();
    engine->StepFixed();
    Image* bar = ImageAt("ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.05f) << "the first step runs as the splash starts";
    engine->RunFor(0.5);
    EXPECT_NEAR(bar->fillAmount, 0.55f, 0.051f);
    EXPECT_EQ(engine->sceneName(), "Splash");
    const double took = 0.5 + RunUntilScene("Home", 2.0);
    EXPECT_NEAR(took, 1.0, 0.06);
    EXPECT_TRUE(Stack() == std::vector<std::string>{"ExitGame"});
}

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
