// Pause and the options menu in the real room: the pause pop-up stops the
// countdown and play input, resuming goes on 0.7 s later, the back key
// pauses, the presses that cannot pause, the options menu hiding itself
// after 5 s of unpaused play, the sound switch and the more-apps pop-up.

#include "room_fixture.h"

#include <SDL.h>

#include <functional>

#include "room/GameTimer.h"
#include "room/Tutorial.h"
#include "state/state_access.h"
#include "tidy/animator.h"
#include "tidy/audio.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct PauseTest : RoomFixture {
    void Play() {
        OpenRoom(1);
        engine->RunFor(2.1);
        ASSERT_FALSE(StateOf<RoomPlay>(*engine).paused());
    }
    CanvasGroup* Blocker() { return Find("Canvas/BlockAll")->GetComponent<CanvasGroup>(); }
    AudioSource* Click() { return SoundManager::Instance(*engine)->buttonClick.Get(); }
    void Back() {
        engine->input().InjectBack();
        engine->StepFixed();
    }
    // The options menu as the player sees it.
    std::string MenuState() { return Find("Canvas/Hud/MoreOptionsMenu")->GetComponent<Animator>()->currentStateName(); }
    float MenuButtonScaleX() { return Find("Canvas/Hud/BtnMenu")->localScale().x; }
    void OpenOptionsMenu() {
        TapUI("Canvas/Hud/BtnMenu");
        ASSERT_TRUE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
        engine->RunFor(0.3);  // slid out: its buttons take touches
    }
};

// The application pauses: the room pauses as by its pause button and waits
// for the player; only an application in the background is also silent.
TEST_F(PauseTest, AnApplicationPausePausesTheRoomAndTheBackgroundSilencesIt) {
    struct Case {
        const char* name;
        std::function<void(Engine&, bool away)> go;
        bool silentAway;
    };
    const Case cases[] = {
        {"in the background (a hidden page, another app)", [](Engine& e, bool away) { e.input().SetInBackground(away); }, true},
        {"a window losing focus",
         [](Engine& e, bool away) {
             SDL_Event ev = {};
             ev.type = SDL_WINDOWEVENT;
             ev.window.event = away ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
             e.input().HandleEvent(ev);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        MakeGame();
        Play();
        c.go(*engine, true);
        EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused()) << "at once, before another frame";
        EXPECT_EQ(engine->audio().silenced(), c.silentAway);
        engine->StepFixed();
        EXPECT_TRUE(Open("PopUpPause"));
        const int time = StateOf<Countdown>(*engine).timeLeftSec();
        engine->RunFor(3.0);
        c.go(*engine, false);
        engine->RunFor(1.0);
        EXPECT_FALSE(engine->audio().silenced());
        EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused()) << "the player resumes, not the application";
        EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), time);
    }
}

TEST_F(PauseTest, PauseStopsTheClockAndInputAndResumeGoesOnSevenTenthsLater) {
    Play();
    TapUI("Canvas/Hud/BtnPause");
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_TRUE(Open("PopUpPause"));
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    const int time = StateOf<Countdown>(*engine).timeLeftSec();
    engine->RunFor(5.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), time) << "the countdown stands";
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());

    TapUI("Canvas/PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/BtnResume");
    EXPECT_NE(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpPause");
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    engine->RunFor(0.6);
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused()) << "items and tools still refuse input";
    engine->RunFor(0.15);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_FALSE(PopUp("PopUpPause")->activeSelf());
    engine->RunFor(2.5);  // the blocker is cleared and transparent 3 s after the press
    EXPECT_FALSE(Blocker()->blocksRaycasts);
    EXPECT_EQ(Blocker()->alpha, 0);
    EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), time) << "the countdown runs again";
}

TEST_F(PauseTest, TheBackKeyPausesAndASecondPressChangesNothing) {
    Play();
    Back();
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_TRUE(Open("PopUpPause"));
    engine->RunFor(2.5);  // past the back key's own rest
    LogCapture log;
    Back();
    EXPECT_TRUE(log.Contains("btnPauseClick")) << "the press did reach the room";
    EXPECT_TRUE(Open("PopUpPause"));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()), std::vector<std::string>({"btnPauseClick"}));
}

struct NoPause {
    const char* name;
    std::function<void(Engine&)> arrange;
};

TEST_F(PauseTest, PauseDoesNothingWhileStartingTeachingAnimatingOrCleared) {
    const NoPause cases[] = {
        {"start delay", [](Engine&) {}},
        {"tutorial", [](Engine& e) { StateOf<TutorialState>(e).SetDue(true); }},
        {"task animating", [](Engine& e) { StateOf<Handling>(e).StartTaskAnimation(); }},
        {"all tasks done", [](Engine& e) { StateForTests::SetCompletedTasks(e, StateOf<RoomTasks>(e).total()); }},
    };
    for (const NoPause& c : cases) {
        MakeGame();
        OpenRoom(1);
        if (std::string(c.name) != "start delay") engine->RunFor(2.1);
        c.arrange(*engine);
        const bool paused = StateOf<RoomPlay>(*engine).paused();
        Pause()->btnPauseClick();
        engine->StepFixed();
        EXPECT_FALSE(PopUp("PopUpPause")->activeSelf()) << c.name;
        EXPECT_EQ(StateOf<RoomPlay>(*engine).paused(), paused) << c.name;
        StateOf<Handling>(*engine).EndTaskAnimation();
    }
}

TEST_F(PauseTest, OptionsMenuHidesItselfAfterFiveSecondsOfPlay) {
    Play();
    TapUI("Canvas/Hud/BtnMenu");
    EXPECT_TRUE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
    EXPECT_EQ(MenuState(), "Show");
    EXPECT_EQ(MenuButtonScaleX(), -1) << "mirrored while open";
    engine->RunFor(4.8);
    EXPECT_TRUE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
    engine->RunFor(0.3);
    EXPECT_FALSE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
    EXPECT_EQ(MenuState(), "Hide");
    EXPECT_EQ(MenuButtonScaleX(), 1);
    EXPECT_FALSE(Pause()->autoHide().Running()) << "hidden by itself, once";

    // Two quick presses open and close it; no self-hiding is left running.
    TapUI("Canvas/Hud/BtnMenu");
    TapUI("Canvas/Hud/BtnMenu");
    EXPECT_FALSE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
    EXPECT_EQ(MenuButtonScaleX(), 1);
    EXPECT_FALSE(Pause()->autoHide().Running());

    // Pausing by the pause button closes it.
    TapUI("Canvas/Hud/BtnMenu");
    Pause()->btnPauseClick();
    EXPECT_FALSE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
    EXPECT_EQ(MenuButtonScaleX(), 1);
}

TEST_F(PauseTest, PausedTimeDoesNotCountTowardsTheMenusSelfHiding) {
    Play();
    OpenOptionsMenu();  // 0.3 s counted... of five
    engine->RunFor(1.7);
    TapUI("Canvas/Hud/MoreOptionsMenu/BtnMoreApps");
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_TRUE(Open("PopUpCrossPromotion"));
    engine->RunFor(10.0);
    EXPECT_TRUE(StateOf<FrontEnd>(*engine).optionsMenuOpen()) << "paused: the count stands";
    TapUI("Canvas/PopUps/PopUpCrossPromotion/AnimationHolder/Body/ContentHolder/BtnCloseMore");
    engine->RunFor(0.75);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(2.0);
    EXPECT_TRUE(StateOf<FrontEnd>(*engine).optionsMenuOpen()) << "the count goes on where it stood";
    engine->RunFor(1.5);
    EXPECT_FALSE(StateOf<FrontEnd>(*engine).optionsMenuOpen());
}

TEST_F(PauseTest, SoundSwitchStoresTheChoiceSwapsTheIconAndClicksOnlyWhenOn) {
    Play();
    OpenOptionsMenu();
    Image* icon = Find("Canvas/Hud/MoreOptionsMenu/BtnSound/Icon")->GetComponent<Image>();
    Click()->Stop();
    TapUI("Canvas/Hud/MoreOptionsMenu/BtnSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_EQ(engine->settings().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(icon->sprite->path, "sprites/ui/IconSoundOff");
    EXPECT_FALSE(Click()->isPlaying());
    TapUI("Canvas/Hud/MoreOptionsMenu/BtnSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 1);
    EXPECT_EQ(engine->settings().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(icon->sprite->path, "sprites/ui/IconSoundOn");
    EXPECT_TRUE(Click()->isPlaying());

    // A room opened with sound off shows the switched-off icon.
    Pause()->btnSoundClick();
    OpenRoom(1);
    EXPECT_EQ(Find("Canvas/Hud/MoreOptionsMenu/BtnSound/Icon")->GetComponent<Image>()->sprite->path, "sprites/ui/IconSoundOff");
}

TEST_F(PauseTest, MoreAppsClosesByTheBackKeyOrItsButtonAndTheBackKeyThenPausesAgain) {
    Play();
    Pause()->btnMoreAppsClick();
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()),
              std::vector<std::string>({"btnPauseClick", "btnCloseMoreAppsClick"}));
    engine->RunFor(0.4);
    Back();
    EXPECT_NE(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpCrossPromotion");
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()), std::vector<std::string>({"btnPauseClick"}));
    engine->RunFor(0.75);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());

    Pause()->btnMoreAppsClick();
    engine->RunFor(0.4);
    TapUI("Canvas/PopUps/PopUpCrossPromotion/AnimationHolder/Body/ContentHolder/BtnCloseMore");
    EXPECT_EQ(BackKeyTexts(StateOf<FrontEnd>(*engine).backKeyActions()), std::vector<std::string>({"btnPauseClick"}))
        << "its own button takes its back-key entry away too";
    engine->RunFor(2.5);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    Back();
    EXPECT_TRUE(Open("PopUpPause")) << "the back key pauses again, it does not replay the close";
}

TEST_F(PauseTest, MoreAppsDoesNothingDuringTheTutorial) {
    Play();
    StateOf<TutorialState>(*engine).SetDue(true);
    Pause()->btnMoreAppsClick();
    EXPECT_FALSE(PopUp("PopUpCrossPromotion")->activeSelf());
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
}

}  // namespace
}  // namespace tidy::test
