// The home screen: play on to the map, the sound button, help, the back
// key's interstitial, and the press highlight of its buttons.

#include "ads/AdsManager.h"
#include "frontend/PressHighlightButton.h"
#include "frontend/HomeScene.h"
#include "room/Tutorial.h"
#include "screens_fixture.h"
#include "tidy/animator.h"
#include "tidy/ads/networks.h"
#include "tidy/device.h"

namespace tidy::test {
namespace {

using HomeTest = ScreensFixture;

TEST_F(HomeTest, StartsWithOneFingerUnblockedAndTheTutorialStateLoaded) {
    engine->settings().SetInt("TUTORIAL", 0);
    ReachHome();
    EXPECT_FALSE(engine->input().multiTouchEnabled);
    EXPECT_FALSE(Blocker()->blocksRaycasts);
    EXPECT_TRUE(StateOf<TutorialState>(*engine).active()) << "GameData::Init read \"TUTORIAL\"";
}

TEST_F(HomeTest, PlayButtonOpensTheMapThreeTenthsOfASecondLater) {
    ReachHome();
    AudioSource* click = Sound("ButtonClick");
    ASSERT_FALSE(StateOf<PlayerProgress>(*engine).firstTimeMainScene());
    Click("Canvas/BtnPlay");
    EXPECT_TRUE(click->isPlaying());
    EXPECT_TRUE(StateOf<PlayerProgress>(*engine).firstTimeMainScene());
    EXPECT_FALSE(Blocker()->blocksRaycasts) << "the home screen stays usable meanwhile";
    Click("Canvas/BtnPlay");  // a second tap while the map is on its way
    const double took = RunUntilScene("Map", 1.0);
    EXPECT_NEAR(took, 0.3 - 2 / 60.0, 0.04);
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnBackClick"});
}

TEST_F(HomeTest, SoundButtonSwitchesOffSilentlyAndOnWithAClick) {
    ReachHome();
    HomeScene* home = Controller<HomeScene>();
    Image* icon = ImageAt("Canvas/BtnSound/Icon");
    AudioSource* click = Sound("ButtonClick");
    ASSERT_EQ(icon->sprite, home->soundOnIcon);

    Click("Canvas/BtnSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_EQ(engine->settings().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(icon->sprite, home->soundOffIcon);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(Sound("GameplayMusic")->mute);

    Click("Canvas/BtnSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_EQ(engine->settings().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(icon->sprite, home->soundOnIcon);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FALSE(Sound("GameplayMusic")->mute);
}

TEST_F(HomeTest, SoundIconFollowsASwitchStoredOff) {
    engine->settings().SetInt("SoundOn", 0);
    ReachHome();
    EXPECT_EQ(ImageAt("Canvas/BtnSound/Icon")->sprite, Controller<HomeScene>()->soundOffIcon);
}

TEST_F(HomeTest, HelpOpensAndItsButtonClosesItLeavingTheExitEntry) {
    ReachHome();
    Click("Canvas/BtnHelp");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpHelp");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"ExitGame", "ClosePopUpMenuEsc*PopUpHelp"}));
    engine->RunFor(0.5);  // the opening animation
    Click("Canvas/PopUps/PopUpHelp/AnimationHolder/Body/ContentHolder/BtnCloseHelp");
    engine->RunFor(0.5);
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpHelp"));
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    // Closing help again (an event bound twice) must not take the exit entry.
    Controller<HomeScene>()->btnCloseHelpClick();
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(HomeTest, MoreGamesOpensTheCrossPromotionAndItsCloseButtonClosesIt) {
    ReachHome();
    Click("Canvas/BtnMoreGames");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpCrossPromotion");
    engine->RunFor(0.5);
    Click("Canvas/PopUps/PopUpCrossPromotion/AnimationHolder/Body/ContentHolder/BtnCloseMore");
    engine->RunFor(0.5);
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpCrossPromotion"));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(HomeTest, BackKeyAsksForTheInterstitialOnceAndTheGameGoesOn) {
    ReachHome();
    engine->RunFor(5);  // the first interstitial has loaded by now
    auto* networks = engine->FindObjectOfType<ads::AdNetworks>();
    ASSERT_NE(networks, nullptr);
    ASSERT_FALSE(networks->showing());
    Back();
    EXPECT_TRUE(networks->showing());
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(engine->sceneName(), "Home");
    EXPECT_TRUE(Stack().empty());
}

// ---- the press highlight, on the play button (which re-enables itself)

struct HomePressTest : ScreensFixture {
    Button* play = nullptr;
    PressHighlightButton* control = nullptr;
    Animator* anim = nullptr;
    void SetUp() override {
        ScreensFixture::SetUp();
        ReachHome();
        GameObject* b = Find("Canvas/BtnPlay");
        play = b->GetComponent<Button>();
        control = b->GetComponent<PressHighlightButton>();
        anim = b->GetComponent<Animator>();
        ASSERT_TRUE(play && control && anim);
    }
    Vec2 Outside() { return Centre("Canvas/BtnPlay") + Vec2{600, 0}; }
};

TEST_F(HomePressTest, PressedLookLastsTheWholePress) {
    Vec2 p = Centre("Canvas/BtnPlay");
    engine->input().InjectPress(p);
    engine->RunFor(0.3);
    EXPECT_TRUE(control->pointerIn);
    EXPECT_FALSE(control->pointerUp);
    EXPECT_TRUE(anim->GetBool("bPointerIn"));
    EXPECT_EQ(anim->currentStateName(), "Pressed");
    engine->input().InjectRelease(p);
    engine->StepFixed();
    EXPECT_FALSE(anim->GetBool("bPointerIn"));
    EXPECT_TRUE(control->pointerUp);
    EXPECT_TRUE(Controller<HomeScene>()->loadMap().Running()) << "the release clicked";
    EXPECT_EQ(Controller<HomeScene>()->RunningCoroutines(), 1);
}

TEST_F(HomePressTest, SlidingOffCancelsTheClickAndTheNextPressWorks) {
    Vec2 p = Centre("Canvas/BtnPlay");
    engine->input().InjectPress(p);
    engine->StepFixed();
    engine->input().InjectMove(Outside());
    engine->StepFixed();
    EXPECT_FALSE(play->interactable);
    EXPECT_FALSE(control->pointerIn);
    EXPECT_FALSE(control->pointerUp) << "only the release ends the press";
    engine->input().InjectMove(p);  // back over the button before lifting
    engine->StepFixed();
    engine->input().InjectRelease(p);
    engine->RunFor(0.5);
    EXPECT_EQ(engine->sceneName(), "Home") << "the cancelled press did not click";
    EXPECT_FALSE(play->interactable);

    Click("Canvas/BtnPlay");  // the press switches it on again, so this one clicks
    RunUntilScene("Map", 1.0);
}

TEST_F(HomePressTest, ASecondPressBeforeTheReleaseIsIgnored) {
    control->OnPointerDown({});
    anim->SetBool("bPointerIn", false);  // a marker: an accepted press would set it again
    control->OnPointerDown({});
    EXPECT_FALSE(anim->GetBool("bPointerIn"));
    control->OnPointerUp({});
    control->OnPointerDown({});
    EXPECT_TRUE(anim->GetBool("bPointerIn"));
}

TEST_F(HomePressTest, WithoutChangeInteractableASwitchedOffButtonIgnoresPresses) {
    control->changeInteractable = false;
    play->interactable = false;
    Click("Canvas/BtnPlay");
    EXPECT_FALSE(play->interactable);
    EXPECT_FALSE(anim->GetBool("bPointerIn"));
    EXPECT_TRUE(control->pointerUp);
    engine->RunFor(0.5);
    EXPECT_EQ(engine->sceneName(), "Home");
}

}  // namespace
}  // namespace tidy::test
