// The desktop keys on every screen: F3 shows and hides the frame-rate
// counter (which stays through scene loads), Ctrl+Q quits, not on a phone.

#include <SDL.h>

#include "../frontend/screens_fixture.h"
#include "game/DesktopKeys.h"
#include "tidy/device.h"

namespace tidy::test {
namespace {

struct DesktopKeysTest : ScreensFixture {
    void Key(int scancode, bool ctrl = false) {
        engine->input().InjectKey(scancode, ctrl);
        engine->StepFixed();
    }
    GameObject* Counter() { return Find("DesktopKeys/FPS"); }
};

TEST_F(DesktopKeysTest, F3ShowsTheCounterOnEveryScreenUntilPressedAgain) {
    ReachHome();
    ASSERT_EQ(Counter(), nullptr) << "hidden until asked for";
    Key(SDL_SCANCODE_F3);
    ASSERT_NE(Counter(), nullptr);
    engine->RunFor(0.6);
    EXPECT_EQ(Counter()->GetComponent<Text>()->text, "60.00 FPS");
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    ASSERT_NE(Counter(), nullptr) << "still there on the next screen";
    Key(SDL_SCANCODE_F3);
    EXPECT_EQ(Counter(), nullptr);
}

TEST_F(DesktopKeysTest, CtrlQQuitsAndQAloneDoesNot) {
    ReachHome();
    Key(SDL_SCANCODE_Q);
    EXPECT_FALSE(engine->quitRequested());
    Key(SDL_SCANCODE_Q, true);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DesktopKeysTest, OnAPhoneCtrlQDoesNothing) {
    engine->device().desktop = false;
    ReachHome();
    Key(SDL_SCANCODE_Q, true);
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
}  // namespace tidy::test
