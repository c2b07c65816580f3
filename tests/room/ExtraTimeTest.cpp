// The time-out in the real room with the simulated advert networks: the
// extra-time offer once per room, a watched video's 60 s and the delayed
// go-on, declining, no video at the probe or at the request, a skipped
// video, and video answers that nobody waits for.

#include "room_fixture.h"

#include "room/GameTimer.h"
#include "tidy/ads/networks.h"
#include "tidy/input.h"
#include "tidy/log.h"
#include "tidy/ui.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

struct ExtraTimeTest : RoomFixture {
    ads::AdNetworks* nets = nullptr;

    // Room 1 with networks set by `options`, played until the time is out
    // (the probe at 3 s left has run).
    void PlayToTimeOut(const std::string& options) {
        nets = MakeGameWithAds(options);
        OpenRoom(1);
        engine->RunFor(2.1);
        StateForTests::SetTimeLeft(*engine, 5);
        RunUntilOutOfTime();
    }
    void RunUntilOutOfTime() {
        for (int i = 0; i < 60 * 10 && !StateOf<Countdown>(*engine).outOfTime(); ++i) engine->StepFixed();
        ASSERT_TRUE(StateOf<Countdown>(*engine).outOfTime());
    }
    bool Ticking() { return Find("Main Camera")->GetComponent<GameTimer>()->running(); }
    bool Blocking() { return Find("Canvas/BlockAll")->GetComponent<CanvasGroup>()->blocksRaycasts; }
    void TapOffer(const std::string& button) {
        engine->RunFor(0.4);  // the offer has opened
        TapUI("Canvas/PopUps/PopUpWatchVideoForTime/AnimationHolder/Body/ContentHolder/" + button);
    }
};

TEST_F(ExtraTimeTest, WatchedVideoGivesSixtySecondsPlayGoesOnLaterAndASecondTimeOutFails) {
    PlayToTimeOut("videoSec=1");
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_TRUE(Open("PopUpWatchVideoForTime"));
    EXPECT_FALSE(PopUp("PopUpLevelFailed")->activeSelf());
    EXPECT_EQ(Extra()->videoBonusTime, 1);

    TapOffer("BtnWatch");
    EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::extraTime);
    EXPECT_TRUE(nets->showing());
    for (int i = 0; i < 120 && StateOf<Countdown>(*engine).timeLeftSec() == 0; ++i) engine->StepFixed();  // until the reward
    ASSERT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 60);
    EXPECT_FALSE(nets->showing()) << "granted once the video was watched to its end";
    EXPECT_FALSE(StateOf<Countdown>(*engine).outOfTime());
    EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::none);
    EXPECT_NE(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpWatchVideoForTime") << "the offer closes";
    engine->RunFor(0.65);
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(0.1);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused()) << "0.7 s after the reward";
    EXPECT_FALSE(PopUp("PopUpWatchVideoForTime")->activeSelf());
    engine->RunFor(1.0);
    EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), 60) << "the countdown goes on from 1:00";

    StateForTests::SetTimeLeft(*engine, 2);
    RunUntilOutOfTime();
    EXPECT_TRUE(Open("PopUpLevelFailed")) << "the offer is made once per room";
    EXPECT_EQ(Extra()->videoBonusTime, 1);
}

TEST_F(ExtraTimeTest, DecliningStopsTheClockAndFailsHalfASecondLater) {
    PlayToTimeOut("");
    TapOffer("BtnNoThanks");
    EXPECT_FALSE(Ticking());
    EXPECT_NE(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpWatchVideoForTime");
    engine->RunFor(0.4);
    EXPECT_FALSE(PopUp("PopUpLevelFailed")->activeSelf());
    engine->RunFor(0.15);
    EXPECT_TRUE(Open("PopUpLevelFailed"));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
}

TEST_F(ExtraTimeTest, NoVideoAtTheProbeFailsAtOnce) {
    PlayToTimeOut("fill=never");
    EXPECT_FALSE(StateOf<VideoOffer>(*engine).videoReady());
    EXPECT_TRUE(Open("PopUpLevelFailed"));
    EXPECT_FALSE(PopUp("PopUpWatchVideoForTime")->activeSelf());
    EXPECT_EQ(Extra()->videoBonusTime, 0);
}

TEST_F(ExtraTimeTest, NoVideoAtTheRequestTellsThePlayerAndClosingTheMessageFails) {
    // A video was ready at the probe, but the networks have none when asked.
    MakeGame();
    ads::AdsSimulation sim;
    sim.fill = 0;
    nets = ads::AdNetworks::Install(*engine, sim);
    OpenRoom(1);
    engine->RunFor(2.1);
    StateForTests::SetTimeLeft(*engine, 3);
    engine->RunFor(1.0);  // the probe has run: nothing ready
    StateOf<VideoOffer>(*engine).SetReady(true);
    RunUntilOutOfTime();
    ASSERT_TRUE(Open("PopUpWatchVideoForTime"));

    LogCapture log;
    TapOffer("BtnWatch");
    EXPECT_TRUE(log.Contains("ERROR Time"));
    EXPECT_NE(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpWatchVideoForTime");
    engine->RunFor(0.4);
    EXPECT_FALSE(PopUp("PopUpMessage")->activeSelf());
    engine->RunFor(0.15);
    EXPECT_TRUE(Open("PopUpMessage"));
    EXPECT_EQ(PopUp("PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage")->GetComponent<Text>()->text,
              "Video not available at the moment");
    engine->RunFor(3.0);
    EXPECT_TRUE(Open("PopUpMessage")) << "this message waits for the player";

    TapUI("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/BtnOk");
    EXPECT_FALSE(Ticking());
    engine->RunFor(0.55);
    EXPECT_TRUE(Open("PopUpLevelFailed"));
    engine->RunFor(1.0);
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused()) << "the failed room stays stopped";
    EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::none);
}

TEST_F(ExtraTimeTest, SkippedVideoLeavesTheOfferWhoseButtonsWorkAgainASecondLater) {
    PlayToTimeOut("video=skip,videoSec=1");
    TapOffer("BtnWatch");
    EXPECT_TRUE(Blocking());
    engine->RunFor(0.9);
    EXPECT_TRUE(Blocking());
    engine->RunFor(1.0);
    EXPECT_FALSE(nets->showing());
    EXPECT_FALSE(Blocking());
    EXPECT_TRUE(Open("PopUpWatchVideoForTime"));
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 0);
    EXPECT_TRUE(StateOf<Countdown>(*engine).outOfTime());
    TapUI("Canvas/PopUps/PopUpWatchVideoForTime/AnimationHolder/Body/ContentHolder/BtnNoThanks");
    engine->RunFor(0.6);
    EXPECT_TRUE(Open("PopUpLevelFailed"));
}

TEST_F(ExtraTimeTest, TheProbeDoesNotActOnAnEarlierHintVideoRequest) {
    nets = MakeGameWithAds("videoSec=1");
    OpenRoom(1);
    engine->RunFor(2.1);
    StateForTests::SetHintsLeft(*engine, 0);
    HintsPart()->ShowHint();  // a hint video, watched to the end
    ASSERT_TRUE(nets->showing());
    engine->RunFor(8.0);  // the video, the longer hint, play again
    ASSERT_FALSE(nets->showing());
    ASSERT_TRUE(StateOf<VideoOffer>(*engine).videoStarted()) << "the room's request stays marked until the next room";
    const int videoHints = HintsPart()->videoBonusHints;
    StateForTests::SetTimeLeft(*engine, 5);
    engine->RunFor(2.5);  // the probe at 3 s left has run
    ASSERT_TRUE(RoomPartOf<GameTimer>()->videoProbed);
    EXPECT_TRUE(StateOf<VideoOffer>(*engine).videoReady());
    EXPECT_FALSE(nets->showing()) << "no video nobody asked for";
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(HintsPart()->videoBonusHints, videoHints);
}

TEST_F(ExtraTimeTest, AnswersWithoutARequestDoNotStopTheRoom) {
    OpenRoom(1);
    engine->RunFor(2.1);
    const int hints = StateOf<RoomHints>(*engine).hintsLeft();
    Videos()->OnRewardedVideoUnavailable();
    Videos()->OnRewardedVideoWatched();
    EXPECT_EQ(Videos()->pendingVideo, VideoPurpose::none);
    EXPECT_FALSE(HintsPart()->hintShowing) << "no hint was asked for";
    EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), hints);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    const int time = StateOf<Countdown>(*engine).timeLeftSec();
    engine->RunFor(1.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), time - 1) << "the countdown runs on";
}

}  // namespace
}  // namespace tidy::test
