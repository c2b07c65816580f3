// The ads manager driven through the simulated networks: the rewarded-video
// exchange with the room, interstitials, the shared instance and delivery of
// the networks' events on the frame loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ads/AdsManager.h"
#include "state/GameData.h"
#include "test_support.h"
#include "tidy/ads/networks.h"
#include "tidy/log.h"
#include "state/GameState.h"

namespace tidy::test {
namespace {

// Stands in for the room on the main camera object: hears the video answers
// as the room's listener and logs them, so a test can see where they fall
// among the manager's own log lines. Like the room, it registers when it
// starts and leaves with its scene.
class VideoAnswerRecorder : public Component, public RewardedVideoListener {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }
    std::vector<std::string> got;
    // If the engine has no manager yet, the recorder stays unconnected until StartAds calls Listen
    // for it. A recorder that arrives with a later scene finds the surviving manager here.
    void Start() override {
        if (AdsManager* ads = AdsManager::Instance(engine())) Listen(*ads);
    }
    // Registers with the manager and remembers it, so that OnDestroy can take the registration
    // back from the same manager.
    void Listen(AdsManager& ads) {
        ads.SetVideoListener(*this);
        manager_ = Handle<AdsManager>(&ads);
    }
    void OnDestroy() override {
        // The manager can be destroyed before the camera. The handle then gives null and there is
        // nothing left to unregister from.
        if (AdsManager* ads = manager_.Get()) ads->RemoveVideoListener(*this);
    }
    void OnRewardedVideoWatched() override { Note("FinishWatchingVideo"); }
    void OnRewardedVideoUnavailable() override { Note("FinishWatchingVideoError"); }

private:
    // Keeps the answer twice: got holds the bare answers for equality checks, and the log line
    // fixes their place among the manager's own lines, which RewardOfTenIsLoggedAfterTheMessage
    // compares.
    void Note(const std::string& m) {
        got.push_back(m);
        LogInfo("camera got " + m);
    }
    Handle<AdsManager> manager_;
};

const TypeInfo& VideoAnswerRecorder::StaticType() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // across the engines that Restart makes.
    static const TypeInfo info = MakeType<VideoAnswerRecorder>("VideoAnswerRecorder");
    return info;
}

using Answers = std::vector<std::string>;

// The members are destroyed in reverse order, so the temporary folder outlives the engine that was
// given its path. camera, nets and ads are plain pointers to things the current engine holds. They
// must be reset when that engine is replaced, and ads also when a test destroys the manager's
// object.
struct AdsManagerTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(data.str(), data.str());
    LogCapture log;
    VideoAnswerRecorder* camera = nullptr;
    ads::AdNetworks* nets = nullptr;
    AdsManager* ads = nullptr;

    void SetUp() override {
        SetLogToStderr(false);
        AddGameState(*engine);  // the game's types are not registered here
        // The scene files written by the scene change test name this type, so the engine has to
        // know it before they are loaded.
        engine->RegisterType(VideoAnswerRecorder::StaticType());
        camera = engine->CreateObject("Main Camera")->AddComponent<VideoAnswerRecorder>();
    }
    void TearDown() override {
        // The switch is not part of the engine, so it is turned back on here for whatever test
        // runs next in the process.
        SetLogToStderr(true);
    }

    // A fresh engine for the next case of a table.
    void Restart() {
        // Both point into the engine that the next assignment destroys. SetUp replaces camera but
        // not these two, which stay null until StartAds.
        ads = nullptr;
        nets = nullptr;
        engine = MakeEngine(data.str(), data.str());
        SetUp();
        // Cleared last, so that lines from tearing down the old engine and setting up the new one
        // do not count towards the next case.
        log.Clear();
    }
    // Networks with these settings (load 1 s, video 5 s unless changed), then
    // the manager, created as a scene would create it.
    void StartAds(const std::string& options) {
        ads::AdsSimulation sim;
        std::string error;
        ASSERT_TRUE(ads::ParseAdsSimulation(options, sim, error)) << error;
        // The networks must be installed before the manager is created: a manager that finds none
        // brings its own, and the settings in sim would not reach those.
        nets = ads::AdNetworks::Install(*engine, sim);
        ads = engine->CreateObject("Ads")->AddComponent<AdsManager>();
        // Looks the camera up by name instead of using the camera field, because the scene change
        // test has loaded another Main Camera by the time it calls this.
        if (GameObject* cam = engine->Find("Main Camera"))
            if (auto* recorder = cam->GetComponent<VideoAnswerRecorder>()) recorder->Listen(*ads);
    }
    // The room's video request: extra time or an extra hint.
    void RequestVideo() {
        // Marks a request as pending. Without this mark the same manager call just refreshes the
        // ready flag and plays nothing, as RefreshWithoutARequestOnlySetsTheReadyFlag checks.
        StateOf<VideoOffer>(*engine).Asked();
        ads->IsVideoRewardAvailable();
    }
    // Gives the index of the first captured line that contains text, or -1 if there is none.
    int LineIndex(const std::string& text) const {
        const auto& lines = log.Lines();
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }
};

TEST_F(AdsManagerTest, CreationNamesTheObjectKeepsItAcrossLoadsAndStartsBothLoads) {
    StartAds("");
    // StartAds created the object as "Ads", so this name can come only from the manager.
    EXPECT_EQ(ads->gameObject().name(), "AdsManager");
    EXPECT_TRUE(ads->gameObject().survivesLoads());
    EXPECT_EQ(ads->rewardBasedPrimaryVideo, nets->primary().SharedRewardedVideo());
    // Exactly one handler on the shared video object: a second subscription would log and answer
    // each event twice.
    EXPECT_EQ(ads->rewardBasedPrimaryVideo->onLoaded.size(), 1u);
    EXPECT_EQ(ads->interstitialPrimary->state(), ads::FullScreenAd::State::loading);
    EXPECT_EQ(ads->rewardBasedPrimaryVideo->state(), ads::FullScreenAd::State::loading);
    // One second is the default load time, so the loads started at creation have finished by now.
    engine->RunFor(1.0);
    EXPECT_TRUE(ads->interstitialPrimary->IsLoaded());
    EXPECT_TRUE(ads->rewardBasedPrimaryVideo->IsLoaded());
    EXPECT_TRUE(nets->videoNetwork().IsReady("rewardedVideo"));
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoLoaded event received"));
}

// With loadSec=0 the result is due at once, yet it has to wait for the frame loop. A single step
// then delivers both load events.
TEST_F(AdsManagerTest, NetworkEventsArriveOnTheFrameLoopNotInsideTheLoadCall) {
    StartAds("loadSec=0");
    EXPECT_FALSE(log.Contains("HandleAdLoaded")) << "a load must not answer inside the call";
    EXPECT_FALSE(ads->interstitialPrimary->IsLoaded());
    engine->StepFixed();
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoLoaded event received"));
}

TEST_F(AdsManagerTest, NoVideoAnywhereAnswersErrorInsideTheCall) {
    // Two ways to have no video: both networks switched off, or both present but never filling a
    // request.
    for (const char* options : {"net1=off,net2=off", "fill=never"}) {
        SCOPED_TRACE(options);
        Restart();
        StartAds(options);
        engine->RunFor(2.0);
        // Starts from true, so that the false checked below proves the call itself took the flag
        // back.
        StateOf<VideoOffer>(*engine).SetReady(true);
        RequestVideo();
        EXPECT_EQ(camera->got, Answers{"FinishWatchingVideoError"}) << "before IsVideoRewardAvailable returns";
        EXPECT_FALSE(StateOf<VideoOffer>(*engine).videoReady());
        EXPECT_FALSE(nets->showing());
        EXPECT_TRUE(StateOf<VideoOffer>(*engine).videoStarted()) << "the room clears the request, not the manager";
    }
}

TEST_F(AdsManagerTest, SecondNetworkVideoAnswersOnlyWhenFinished) {
    struct Case {
        const char* video;
        Answers answers;
        const char* line;
    };
    // With the first network off, just a finished video gives an answer. A skipped or failed one
    // leaves a log line and sends the listener nothing.
    for (const Case& c : {Case{"finish", {"FinishWatchingVideo"}, "Video completed - Offer a reward to the player"},
                          Case{"skip", {}, "warning: Video was skipped - Do NOT reward the player"},
                          Case{"fail", {}, "error: Video failed to show"}}) {
        SCOPED_TRACE(c.video);
        Restart();
        StartAds(std::string("net1=off,video=") + c.video);
        engine->RunFor(1.0);
        RequestVideo();
        EXPECT_TRUE(StateOf<VideoOffer>(*engine).videoReady());
        EXPECT_TRUE(camera->got.empty()) << "the answer comes later, from the network";
        // Longer than the 5 s video, so it has ended in this time and a late answer would have
        // arrived.
        engine->RunFor(6.0);
        EXPECT_EQ(camera->got, c.answers);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(nets->showing());
        // One more full load time, so the next video is ready at whatever point of the six seconds
        // the last one ended.
        engine->RunFor(1.0);
        EXPECT_TRUE(ads->IsVideoAvailable()) << "the second network loads its next video";
    }
}

TEST_F(AdsManagerTest, FirstNetworkVideoAnswersOnRewardAndReloadsAfterEveryClose) {
    struct Case {
        const char* video;
        Answers answers;
    };
    for (const Case& c : {Case{"finish", {"FinishWatchingVideo"}}, Case{"skip", {}}, Case{"fail", {}}}) {
        SCOPED_TRACE(c.video);
        Restart();
        StartAds(std::string("net2=off,video=") + c.video);
        engine->RunFor(1.0);
        RequestVideo();
        EXPECT_TRUE(StateOf<VideoOffer>(*engine).videoReady());
        // Runs exactly the length of the video. The close has been logged, while the reload it
        // starts still needs its own second, so the count of 2 below is the first load plus this
        // one.
        engine->RunFor(5.0);
        EXPECT_EQ(camera->got, c.answers);
        EXPECT_EQ(log.Count("HandleRewardBasedVideoClosed event received"), 1);
        engine->RunFor(1.0);
        EXPECT_EQ(log.Count("HandleRewardBasedVideoLoaded event received"), 2) << "the close starts the next load";
        EXPECT_TRUE(ads->rewardBasedPrimaryVideo->IsLoaded());
    }
}

// The expected order in the log is opened and started, then the camera's answer, then the reward
// with its amount and type, then closed. The listener is therefore answered before the manager
// logs the reward.
TEST_F(AdsManagerTest, RewardOfTenIsLoggedAfterTheMessage) {
    StartAds("net2=off,rewardType=coins,rewardAmount=10");
    engine->RunFor(1.0);
    RequestVideo();
    engine->RunFor(6.0);
    int message = LineIndex("camera got FinishWatchingVideo");
    int reward = LineIndex("HandleRewardBasedVideoRewarded event received for 10 coins");
    // LineIndex gives -1 for an absent line, and -1 would pass the less-than check below, so both
    // lines must be found first.
    ASSERT_GE(message, 0);
    ASSERT_GE(reward, 0);
    EXPECT_LT(message, reward);
    EXPECT_LT(reward, LineIndex("HandleRewardBasedVideoClosed event received"));
    for (const char* line : {"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received"})
        EXPECT_LT(LineIndex(line), message) << line;
}

// With both networks loaded the second one is preferred. The absence of the first network's opened
// event shows that its video was not touched.
TEST_F(AdsManagerTest, BothReadyPlaysTheSecondNetworkAndKeepsTheFirstLoaded) {
    StartAds("");
    engine->RunFor(1.0);
    RequestVideo();
    engine->RunFor(6.0);
    EXPECT_EQ(camera->got, Answers{"FinishWatchingVideo"});
    EXPECT_TRUE(log.Contains("Video completed"));
    EXPECT_FALSE(log.Contains("HandleRewardBasedVideoOpened"));
    EXPECT_TRUE(ads->rewardBasedPrimaryVideo->IsLoaded()) << "kept for a later request";
}

TEST_F(AdsManagerTest, RefreshWithoutARequestOnlySetsTheReadyFlag) {
    for (const char* options : {"", "net1=off,net2=off"}) {
        SCOPED_TRACE(options);
        Restart();
        StartAds(options);
        engine->RunFor(1.0);
        // Empty options leave both networks on, so a video is loaded after one second. The other
        // case has no network at all.
        bool expected = std::string(options).empty();
        // Sets the flag to the opposite of the expected value, so the call has to change it in
        // both cases.
        StateOf<VideoOffer>(*engine).SetReady(!expected);
        ads->IsVideoRewardAvailable();
        EXPECT_EQ(StateOf<VideoOffer>(*engine).videoReady(), expected);
        // Longer than a whole video, so one started by this call would have ended and shown up in
        // the checks below.
        engine->RunFor(6.0);
        EXPECT_TRUE(camera->got.empty());
        EXPECT_FALSE(log.Contains("Video completed"));
        EXPECT_FALSE(log.Contains("HandleRewardBasedVideoOpened"));
    }
}

TEST_F(AdsManagerTest, InterstitialShowsWhenLoadedAndIsReplacedAndReloadedAfterEveryClose) {
    StartAds("showSec=3");
    engine->RunFor(1.0);
    // Kept to compare with the object that takes its place after the close.
    auto first = ads->interstitialPrimary;
    ads->ShowInterstitial();
    EXPECT_TRUE(nets->showing()) << "shown at once, within the call";
    engine->RunFor(3.0);
    EXPECT_FALSE(nets->showing()) << "headless: it closes itself when its time is up";
    EXPECT_EQ(log.Count("HandleAdOpened event received"), 1);
    EXPECT_EQ(log.Count("HandleAdClosed event received"), 1);
    ASSERT_NE(ads->interstitialPrimary, first) << "a new object after the close";
    EXPECT_EQ(ads->interstitialPrimary->state(), ads::FullScreenAd::State::loading);
    // The new object needs its own handlers, once: without them the second close would go
    // unnoticed and no further load would start.
    EXPECT_EQ(ads->interstitialPrimary->onClosed.size(), 1u);
    engine->RunFor(1.0);
    // The second round goes in through the other show method, so both entry points are covered.
    ads->ShowPrimaryInterstitial();
    EXPECT_TRUE(nets->showing()) << "the reload lets the next request show again";
    engine->RunFor(3.0);
    EXPECT_EQ(log.Count("HandleAdClosed event received"), 2);
}

TEST_F(AdsManagerTest, InterstitialNotLoadedStartsALoadAndShowsNothing) {
    StartAds("fill=never");
    engine->RunFor(1.0);
    EXPECT_EQ(log.Count("HandleFailedToReceiveAd event received with message: No fill"), 1);
    // Changed on the running networks after the first load has failed, so the load started by the
    // show request can succeed.
    nets->settings().fill = 1;
    ads->ShowInterstitial();
    EXPECT_FALSE(nets->showing());
    EXPECT_EQ(ads->interstitialPrimary->state(), ads::FullScreenAd::State::loading);
    engine->RunFor(1.0);
    EXPECT_TRUE(ads->interstitialPrimary->IsLoaded());
    EXPECT_FALSE(nets->showing()) << "a load started by a show request does not show by itself";
}

TEST_F(AdsManagerTest, FinishedVideoAfterASceneChangeGoesToTheNewMainCamera) {
    // The engine was made with this folder as its assets, so scenes written here can be loaded by
    // name. Room and Home have a recorder on the camera and Map has none.
    std::filesystem::create_directories(data.path() / "scenes");
    std::ofstream(data.path() / "scenes/Room.json")
        << R"({"objects": [{"name": "Main Camera", "components": [{"type": "VideoAnswerRecorder"}]}]})";
    std::ofstream(data.path() / "scenes/Map.json") << R"({"objects": [{"name": "Main Camera"}]})";
    std::ofstream(data.path() / "scenes/Home.json")
        << R"({"objects": [{"name": "Main Camera", "components": [{"type": "VideoAnswerRecorder"}]}]})";
    for (const char* next : {"Map", "Home"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(engine->LoadSceneNow("Room"));
        // Needed in the first pass only. The manager survives scene loads, so in the second pass
        // the new room's recorder finds it in Start.
        if (!ads) StartAds("net1=off");
        engine->RunFor(1.0);
        RequestVideo();
        // A handle rather than a pointer, because the check below asks it whether the camera still
        // exists after the scene change.
        Handle<VideoAnswerRecorder> roomCamera = engine->Find("Main Camera")->GetComponent<VideoAnswerRecorder>();
        // The video is playing when the scene changes and ends after 5 s, when the next scene's
        // camera is in place.
        engine->LoadScene(next);
        engine->RunFor(6.0);
        EXPECT_FALSE(roomCamera) << "the room's camera went with its scene";
        EXPECT_TRUE(log.Contains("Video completed"));
        EXPECT_EQ(log.Count("error:"), 0) << "no receiver is no error";
        // Null on Map, where the finished video has no receiver. On Home the recorder registered
        // itself when its scene started.
        auto* newCamera = engine->Find("Main Camera")->GetComponent<VideoAnswerRecorder>();
        if (newCamera) {
            EXPECT_EQ(newCamera->got, Answers{"FinishWatchingVideo"});
        }
        // Otherwise the "Video completed" line of the first pass would satisfy the check in the
        // second.
        log.Clear();
    }
}

TEST_F(AdsManagerTest, InstanceFindsTheActiveManagerNeverCreatesOneAndForgetsADestroyedOne) {
    EXPECT_EQ(AdsManager::Instance(*engine), nullptr);
    EXPECT_TRUE(engine->FindObjectsOfType<AdsManager>().empty()) << "Instance never creates one";
    StartAds("");
    EXPECT_EQ(AdsManager::Instance(*engine), ads);

    // A second engine with its own state shows that the lookup goes by engine and is not shared
    // across the process.
    auto other = MakeEngine(data.str(), data.str());
    AddGameState(*other);
    EXPECT_EQ(AdsManager::Instance(*other), nullptr) << "another engine's manager is not this one's";

    engine->Destroy(&ads->gameObject());
    engine->StepFixed();
    EXPECT_EQ(AdsManager::Instance(*engine), nullptr);
}

// The video is still playing when the manager is destroyed. The networks end it later, so the
// manager's handlers must have gone with it, or the close would be logged and the camera answered.
TEST_F(AdsManagerTest, AVideoEndingAfterTheManagerIsGoneReachesNobody) {
    StartAds("net2=off");
    engine->RunFor(1.0);
    RequestVideo();
    engine->Destroy(&ads->gameObject());
    ads = nullptr;
    engine->RunFor(6.0);  // the networks live on their own object and end the video
    EXPECT_TRUE(camera->got.empty());
    EXPECT_FALSE(nets->showing());
    EXPECT_FALSE(log.Contains("HandleRewardBasedVideoClosed"));
}

TEST_F(AdsManagerTest, WithoutInstalledNetworksTheManagerBringsItsOwn) {
    ads = engine->CreateObject("Ads")->AddComponent<AdsManager>();
    // The networks the manager brings sit on its own object, as a component beside it.
    EXPECT_NE(ads->GetComponent<ads::AdNetworks>(), nullptr);
    engine->RunFor(1.0);
    EXPECT_TRUE(ads->IsVideoAvailable());
}

}  // namespace
}  // namespace tidy::test
