// Hints in the real room: the overlay's time on screen and its release, the
// three free hints and the badge, the video hints (longer, at most two), the
// no-video message, the presses that do nothing, and the tutorial's hint.

#include "room_fixture.h"

#include <functional>

#include "room/Tutorial.h"
#include "state/tutorial_access.h"
#include "tidy/ads/networks.h"
#include "tidy/input.h"
#include "tidy/audio.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

struct HintTest : RoomFixture {
    ads::AdNetworks* nets = nullptr;

    // Room 1 with simulated networks set by `options`, past its start delay.
    void Play(const std::string& options = "videoSec=1") {
        nets = MakeGameWithAds(options);
        OpenRoom(1);
        engine->RunFor(2.1);
        ASSERT_FALSE(StateOf<RoomPlay>(*engine).paused());
    }
    void PressHint() { TapUI("Canvas/Hud/BtnHint"); }
    CanvasGroup* Overlay() { return HintsPart()->hintBackground.Get(); }
    bool OverlayShown() {
        if (!Overlay()->gameObject().activeSelf() || Overlay()->alpha != 1) return false;
        for (auto& h : HintsPart()->hintSprites)
            if (h->color.a != 1) return false;
        return true;
    }
    bool Blocking() { return Find("Canvas/BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts; }
    AudioSource* Click() { return SoundManager::Instance(*engine)->buttonClick.Get(); }
    std::string SpriteOf(const std::string& path) {
        const SpriteRef& s = Find(path)->GetComponent<Image>()->sprite;
        return s ? s->path : "";
    }
    std::string Message() {
        return Find("Canvas")->Find("PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->GetComponent<Text>()->text;
    }
    GameObject* MessagePopUp() { return Find("Canvas")->Find("PopUps/PopUpMessage"); }
    // Runs until the hint is gone (at most `limitSec`).
    void WaitHintOver(double limitSec = 8) {
        for (double t = 0; t < limitSec && HintsPart()->hintShowing; t += engine->config().fixedDeltaSec) engine->StepFixed();
        ASSERT_FALSE(HintsPart()->hintShowing);
    }
};

TEST_F(HintTest, FreeHintShowsTheWholeFinishedRoomForTwoSecondsThenLetsTouchesThrough) {
    Play();
    ASSERT_FALSE(HintsPart()->hintSprites.empty());
    ASSERT_FALSE(Overlay()->gameObject().activeSelf());
    PressHint();
    EXPECT_TRUE(HintsPart()->hintShowing);
    EXPECT_TRUE(OverlayShown()) << "overlay and every hint picture at once";
    EXPECT_TRUE(Blocking());
    EXPECT_TRUE(Click()->isPlaying());
    EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), 2);
    EXPECT_EQ(SpriteOf("Canvas/Hud/BtnHint/ImgHintsLeft"), "sprites/ui/HintBadge2");
    EXPECT_EQ(Find("Canvas/Hud/BtnHint/TxtHintsLeft")->GetComponent<Text>()->text, "2");

    engine->RunFor(1.9);
    EXPECT_TRUE(OverlayShown());
    engine->RunFor(0.2);  // 2.02 s after the press the pictures vanish at once
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Overlay()->alpha, 0);
    EXPECT_TRUE(Overlay()->gameObject().activeSelf());
    EXPECT_TRUE(Blocking()) << "touches stay swallowed for half a second more";
    EXPECT_TRUE(HintsPart()->hintShowing);
    engine->RunFor(0.5);
    EXPECT_FALSE(Overlay()->gameObject().activeSelf());
    EXPECT_FALSE(Blocking());
    EXPECT_FALSE(HintsPart()->hintShowing);
    for (auto& h : HintsPart()->hintSprites) EXPECT_EQ(h->color.a, 0);
}

TEST_F(HintTest, ThreeFreeHintsThenTwoLongerVideoHintsThenTheButtonIsOff) {
    Play();
    for (int i = 1; i <= 3; ++i) {
        PressHint();
        EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), 3 - i);
        WaitHintOver();
    }
    EXPECT_FALSE(Find("Canvas/Hud/BtnHint/ImgHintsLeft")->GetComponent<Image>()->enabled());
    EXPECT_EQ(SpriteOf("Canvas/Hud/BtnHint/Icon"), "sprites/ui/IconVideo") << "the button now offers a video";
    EXPECT_EQ(Find("Canvas/Hud/BtnHint/TxtHintsLeft")->GetComponent<Text>()->text, "");

    for (int v = 1; v <= 2; ++v) {
        PressHint();
        EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::extraHint);
        EXPECT_TRUE(StateOf<VideoOffer>(*engine).videoStarted());
        EXPECT_TRUE(nets->showing()) << "video " << v;
        EXPECT_FALSE(HintsPart()->hintShowing) << "nothing until the video is watched";
        engine->RunFor(1.1);  // the one-second video ends
        ASSERT_FALSE(nets->showing());
        EXPECT_EQ(HintsPart()->videoBonusHints, v);
        EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::none);
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), 0);
        engine->RunFor(4.8);
        EXPECT_TRUE(OverlayShown()) << "a video hint stays about five seconds";
        engine->RunFor(0.4);
        EXPECT_FALSE(OverlayShown());
        WaitHintOver();
        EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    }
    Button* btn = Find("Canvas/Hud/BtnHint")->GetComponent<Button>();
    EXPECT_FALSE(btn->interactable);
    EXPECT_EQ(SpriteOf("Canvas/Hud/BtnHint/Icon"), "sprites/ui/IconHintOff");
    HintsPart()->ShowHint();  // a third video would be ready; none is asked for
    EXPECT_FALSE(nets->showing());
    EXPECT_FALSE(HintsPart()->hintShowing);
}

struct Refusal {
    const char* name;
    std::function<void(HintTest&)> arrange;
    bool clicks;
};

TEST_F(HintTest, PressesThatGiveNoHint) {
    const Refusal cases[] = {
        {"a hint on screen", [](HintTest& t) { t.HintsPart()->ShowHint(); }, true},
        {"paused", [](HintTest& t) { StateOf<RoomPlay>(*t.engine).Pause(PauseReason::menu); }, false},
        {"under three seconds left", [](HintTest& t) { StateForTests::SetTimeLeft(*t.engine, 2); }, false},
    };
    for (const Refusal& c : cases) {
        Play();
        c.arrange(*this);
        const int before = StateOf<RoomHints>(*engine).hintsLeft();
        const bool wasShown = HintsPart()->hintShowing;
        Click()->Stop();
        HintsPart()->ShowHint();
        EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), before) << c.name;
        EXPECT_EQ(HintsPart()->hintShowing, wasShown) << c.name;
        EXPECT_EQ(Click()->isPlaying(), c.clicks) << c.name;
    }
}

TEST_F(HintTest, NoVideoForAHintTellsThePlayerAndPlayGoesOnAgain) {
    Play("fill=never");
    StateForTests::SetHintsLeft(*engine, 0);
    LogCapture log;
    HintsPart()->ShowHint();
    EXPECT_TRUE(log.Contains("ERROR HintsButton"));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_TRUE(MessagePopUp()->activeSelf());
    EXPECT_EQ(Message(), "Video not available at the moment");
    EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::none);
    engine->RunFor(2.4);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpMessage");
    engine->RunFor(0.2);  // closes itself 2.5 s later
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(0.75);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(HintsPart()->videoBonusHints, 0);
    EXPECT_FALSE(MessagePopUp()->activeSelf());

    // Asked again and closed early with the message's OK: no second close later.
    HintsPart()->ShowHint();
    engine->RunFor(0.5);  // the message is open
    TapUI("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/BtnOk");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    engine->RunFor(0.75);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_FALSE(Videos()->closeHintError().Running());
}

TEST_F(HintTest, TheTutorialsHintIsFreeStaysFourSecondsAndEndsTheTutorial) {
    Play();
    engine->settings().SetInt("TUTORIAL", 0);
    StateOf<PlayerProgress>(*engine).ForgetTutorialShown();
    StateOf<TutorialState>(*engine).SetDue(true);  // as while a lesson runs, without playing the lessons first
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::hintTurn);
    PressHint();
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::hintShown);
    EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), 3);
    engine->RunFor(3.9);
    EXPECT_TRUE(OverlayShown());
    engine->RunFor(0.2);
    EXPECT_FALSE(OverlayShown());
    WaitHintOver();
    EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::over);
    EXPECT_EQ(engine->settings().GetInt("TUTORIAL", 0), 1);
}

}  // namespace
}  // namespace tidy::test
