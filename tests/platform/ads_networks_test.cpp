// The simulated advertising networks on their own: the "--ads" settings,
// event order and timing on the frame loop, fill rolls, the buttons of the
// advert panel, and the second network's results.

#include <gtest/gtest.h>

#include "test_support.h"
#include "tidy/ads/networks.h"
#include "tidy/ads/panel.h"
#include "tidy/button.h"
#include "tidy/ui.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

using ads::AdsSimulation;
using ads::ParseAdsSimulation;

TEST(AdsSettings, GoodPairsSetTheirValues) {
    AdsSimulation s;
    std::string error;
    // The text ends in a comma, and that is accepted: a trailing comma adds no setting, while an
    // empty setting between two commas is an error, as the next test checks.
    ASSERT_TRUE(ParseAdsSimulation(
        "fill=0.25,loadSec=0,video=skip,net1=off,net2=on,showSec=2.5,videoSec=7,leave=on,rewardType=gems,rewardAmount=3,",
        s, error))
        << error;
    EXPECT_DOUBLE_EQ(s.fill, 0.25);
    EXPECT_DOUBLE_EQ(s.loadSec, 0);
    EXPECT_EQ(s.video, ads::VideoOutcome::skip);
    EXPECT_FALSE(s.net1);
    EXPECT_TRUE(s.net2);
    EXPECT_DOUBLE_EQ(s.showSec, 2.5);
    EXPECT_DOUBLE_EQ(s.videoSec, 7);
    EXPECT_TRUE(s.leave);
    EXPECT_EQ(s.rewardType, "gems");
    EXPECT_DOUBLE_EQ(s.rewardAmount, 3);

    ASSERT_TRUE(ParseAdsSimulation("fill=never", s, error));
    EXPECT_DOUBLE_EQ(s.fill, 0);
    ASSERT_TRUE(ParseAdsSimulation("fill=always", s, error));
    EXPECT_DOUBLE_EQ(s.fill, 1);

    AdsSimulation back;
    ASSERT_TRUE(ParseAdsSimulation(ads::FormatAdsSimulation(s), back, error)) << error;
    EXPECT_EQ(ads::FormatAdsSimulation(back), ads::FormatAdsSimulation(s));
}

TEST(AdsSettings, ABadPairIsOneLineNamingItAndChangesNothing) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {Case{"fill=2", "\"fill=2\": fill takes a number from 0 to 1, always or never"},
                          Case{"fill=lots", "fill takes"}, Case{"loadSec=-1", "loadSec takes seconds, 0 or more"},
                          Case{"showSec=0", "showSec takes seconds, more than 0"}, Case{"videoSec=5s", "videoSec takes"},
                          Case{"video=maybe", "video takes finish, skip or fail"}, Case{"net1=yes", "net1 takes on or off"},
                          Case{"fill=1,colour=red", "unknown setting \"colour\""}, Case{"fill", "\"fill\" is not key=value"},
                          Case{"fill=1,,video=skip", "empty setting"}}) {
        SCOPED_TRACE(c.text);
        AdsSimulation s;
        // 4 differs from the default of 1 second, so the check below notices both a value written
        // from a bad text, as loadSec=-1 would do, and a reset to the defaults on the way to the
        // error.
        s.loadSec = 4;
        std::string error;
        EXPECT_FALSE(ParseAdsSimulation(c.text, s, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.rfind("--ads: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_DOUBLE_EQ(s.loadSec, 4) << "nothing applied from a rejected text";
        EXPECT_DOUBLE_EQ(s.fill, 1);
    }
}

// Engine and networks shared by the tests below. Members are destroyed in reverse order, so the
// temporary directory, declared before the engine, is still there while the engine shuts down.
// nets is a plain pointer that goes stale with the engine it was installed on. events collects
// what RecordedVideo hears, and tests clear it to drop the part they are not looking at.
struct AdNetworksTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(data.str(), data.str());
    ads::AdNetworks* nets = nullptr;
    std::vector<std::string> events;

    void SetUp() override { Start(engine); }
    // Installs networks with the given settings on the engine it is handed and points nets at
    // them, so a test with one engine per table row calls it again for each. An empty text leaves
    // the defaults. The ASSERT returns from Start alone: in a test body that calls it, the lines
    // after the call still run.
    void Start(std::unique_ptr<Engine>& e, const std::string& options = "") {
        AdsSimulation s;
        std::string error;
        ASSERT_TRUE(ParseAdsSimulation(options, s, error)) << error;
        nets = ads::AdNetworks::Install(*e, s);
        // Without this call, loads on the primary network fail with "Network not initialised", as
        // FailedLoadsSayWhy checks.
        nets->primary().Initialize("tidy-primary-app");
    }
    // Every event of the shared video, recorded by name.
    std::shared_ptr<ads::RewardedVideo> RecordedVideo() {
        auto v = nets->primary().SharedRewardedVideo();
        v->onLoaded.Subscribe([this] { events.push_back("loaded"); });
        v->onFailedToLoad.Subscribe([this](const std::string& m) { events.push_back("failed " + m); });
        v->onOpening.Subscribe([this] { events.push_back("opening"); });
        v->onStarted.Subscribe([this] { events.push_back("started"); });
        v->onRewarded.Subscribe([this](const ads::Reward& r) { events.push_back("rewarded " + r.type); });
        v->onClosed.Subscribe([this] { events.push_back("closed"); });
        v->onLeftApplication.Subscribe([this] { events.push_back("left"); });
        return v;
    }
    using Events = std::vector<std::string>;
};

TEST_F(AdNetworksTest, LoadAnswersAfterItsTimeFromTheFrameLoopInSubscriptionOrder) {
    auto v = nets->primary().SharedRewardedVideo();
    v->onLoaded.Subscribe([this] { events.push_back("first"); });
    v->onLoaded.Subscribe([this] { events.push_back("second"); });
    engine->StepFixed();  // the networks' object starts
    v->Load(ads::AdRequestBuilder().Build(), "tidy-rewarded");
    EXPECT_TRUE(events.empty());
    // 59 frames of 1/60 s bring the clock to about 0.983 s, one frame short of the default load
    // time of 1 s; the single step after it makes the 60th.
    engine->RunFor(1.0 - 1.0 / 60);
    EXPECT_TRUE(events.empty()) << "not before loadSec";
    engine->StepFixed();
    EXPECT_EQ(events, (Events{"first", "second"}));
    EXPECT_TRUE(v->IsLoaded());
}

TEST_F(AdNetworksTest, ZeroLoadTimeStillAnswersInAnUpdateNotInTheCall) {
    nets->settings().loadSec = 0;
    auto v = RecordedVideo();
    engine->StepFixed();
    v->Load({}, "tidy-rewarded");
    v->Load({}, "tidy-rewarded");  // ignored while loading
    EXPECT_TRUE(events.empty());
    engine->StepFixed();
    EXPECT_EQ(events, (Events{"loaded"}));
}

TEST_F(AdNetworksTest, FailedLoadsSayWhy) {
    struct Case {
        const char* options;
        bool initialise;
        const char* unit;
        const char* message;
    };
    // Each row spoils one condition and leaves the others good, so the message can only come from
    // that one: no initialisation, no ad unit, no video on the network, no fill.
    for (const Case& c : {Case{"", false, "tidy-rewarded", "failed Network not initialised"},
                          Case{"", true, "", "failed Empty ad unit id"},
                          Case{"net1=off", true, "tidy-rewarded", "failed No video on this network (net1=off)"},
                          Case{"fill=never", true, "tidy-rewarded", "failed No fill"}}) {
        SCOPED_TRACE(c.options);
        auto e = MakeEngine(data.str(), data.str());
        AdsSimulation s;
        std::string error;
        ASSERT_TRUE(ParseAdsSimulation(c.options, s, error));
        // Installed by hand and not through Start, which would initialise the network and make the
        // first row impossible.
        nets = ads::AdNetworks::Install(*e, s);
        if (c.initialise) nets->primary().Initialize("tidy-primary-app");
        events.clear();
        auto v = RecordedVideo();
        v->Load({}, c.unit);
        e->RunFor(1.0);
        EXPECT_EQ(events, (Events{c.message}));
        EXPECT_FALSE(v->IsLoaded());
    }
}

TEST_F(AdNetworksTest, FillRollsFollowTheEngineSeed) {
    // Plays 24 loads on a fresh engine with this seed and returns one letter per answer, L for
    // loaded and F for failed. As the rolls follow the engine's seed, equal seeds must give equal
    // strings.
    auto outcomes = [this](std::uint64_t seed) {
        auto e = MakeEngine(data.str(), data.str(), seed);
        AdsSimulation s;
        s.fill = 0.5;
        s.loadSec = 0;
        auto* n = ads::AdNetworks::Install(*e, s);
        n->primary().Initialize("tidy-primary-app");
        auto ad = n->primary().CreateInterstitial("tidy-interstitial");
        std::string got;
        ad->onLoaded.Subscribe([&] { got += 'L'; });
        ad->onFailedToLoad.Subscribe([&](const std::string&) { got += 'F'; });
        for (int i = 0; i < 24; ++i) {
            ad->Load({});
            e->StepFixed();
            // Showing and closing uses up the advert, so the next round starts with nothing
            // loaded. Both act at once, and with a load time of 0 the single step above is all the
            // waiting a round needs.
            if (ad->IsLoaded()) {
                ad->Show();
                n->PressClose();
            }
        }
        return got;
    };
    std::string a = outcomes(7);
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a, outcomes(7));
    // Both letters must occur, or the equal strings above would also pass with a roll that always
    // goes one way.
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos);
}

TEST_F(AdNetworksTest, RewardedVideoEventOrderPerOutcome) {
    struct Case {
        const char* options;
        Events events;
        double endsSec;  // after the show
    };
    // With the default video length of 5 s, a watched video has rewarded and closed by 5 s, a
    // skipped one closes by half of that, 2.5 s, without a reward, and a failed one opens and
    // closes without ever starting. leave=on puts left between started and the reward.
    for (const Case& c :
         {Case{"", {"opening", "started", "rewarded coins", "closed"}, 5.0},
          Case{"video=skip", {"opening", "started", "closed"}, 2.5}, Case{"video=fail", {"opening", "closed"}, 0.0},
          Case{"leave=on,rewardType=gems", {"opening", "started", "left", "rewarded gems", "closed"}, 5.0}}) {
        SCOPED_TRACE(c.options);
        auto e = MakeEngine(data.str(), data.str());
        Start(e, c.options);
        events.clear();
        auto v = RecordedVideo();
        v->Load({}, "tidy-rewarded");
        e->RunFor(1.0);
        events.clear();
        v->Show();
        EXPECT_TRUE(events.empty()) << "opening comes from the frame loop too";
        e->RunFor(c.endsSec);
        // One more frame lets an end that falls right on the boundary be delivered; in the fail
        // row, where the time is 0, it is the only frame after the show.
        e->StepFixed();
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(nets->showing());
        EXPECT_FALSE(v->IsLoaded()) << "a shown video must be loaded again";
    }
}

TEST_F(AdNetworksTest, SkipAndCloseButtonsEndTheAdvertEarly) {
    auto v = RecordedVideo();
    v->Load({}, "tidy-rewarded");
    engine->RunFor(1.0);
    events.clear();
    v->Show();
    engine->RunFor(1.0);
    nets->PressClose();  // before the end a video's close counts as a skip
    EXPECT_EQ(events, (Events{"opening", "started", "closed"}));

    auto ad = nets->primary().CreateInterstitial("tidy-interstitial");
    bool closed = false;
    ad->onClosed.Subscribe([&] { closed = true; });
    ad->Load({});
    engine->RunFor(1.0);
    ad->Show();
    ASSERT_TRUE(nets->showing());
    nets->PressSkip();  // an interstitial has only its close button
    EXPECT_TRUE(closed);
    EXPECT_FALSE(nets->showing());
}

TEST_F(AdNetworksTest, ShowingWhatIsNotLoadedWarnsAndDoesNothing) {
    LogCapture log;
    SetLogToStderr(false);
    auto v = RecordedVideo();
    v->Show();
    auto ad = nets->primary().CreateInterstitial("tidy-interstitial");
    ad->Show();
    SetLogToStderr(true);
    engine->RunFor(1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(nets->showing());
    EXPECT_EQ(log.Count("warning: Ads: "), 2);
}

TEST_F(AdNetworksTest, SecondNetworkResultsAndItsOwnReload) {
    struct Case {
        const char* options;
        ads::ShowResult result;
    };
    for (const Case& c : {Case{"", ads::ShowResult::finished}, Case{"video=skip", ads::ShowResult::skipped},
                          Case{"video=fail", ads::ShowResult::failed}}) {
        SCOPED_TRACE(c.options);
        auto e = MakeEngine(data.str(), data.str());
        Start(e, c.options);
        ads::VideoNetwork& net = nets->videoNetwork();
        EXPECT_FALSE(net.IsReady("rewardedVideo")) << "nothing before initialisation";
        net.Initialize("tidy-video-game");
        e->RunFor(1.0);
        ASSERT_TRUE(net.IsReady("rewardedVideo"));
        EXPECT_FALSE(net.IsReady(""));
        std::vector<ads::ShowResult> results;
        net.Show("rewardedVideo", {[&](ads::ShowResult r) { results.push_back(r); }});
        EXPECT_FALSE(net.IsReady("rewardedVideo"));
        EXPECT_TRUE(results.empty());
        e->RunFor(5.0);
        e->StepFixed();
        EXPECT_EQ(results, std::vector<ads::ShowResult>{c.result});
        // The finished row ends last, about 5 s after its show, so the 1 s load time from there is
        // enough for all three rows.
        e->RunFor(1.0);
        EXPECT_TRUE(net.IsReady("rewardedVideo")) << "loads its next video by itself";
    }
}

TEST_F(AdNetworksTest, SecondNetworkWithoutAVideoFailsOnTheFrameLoop) {
    nets->settings().net2 = false;
    ads::VideoNetwork& net = nets->videoNetwork();
    net.Initialize("tidy-video-game");
    engine->RunFor(1.0);
    EXPECT_FALSE(net.IsReady("rewardedVideo"));
    std::vector<ads::ShowResult> results;
    SetLogToStderr(false);
    // A show with nothing ready still answers its callback, with failed and in the next frame, so
    // code that waits for the result goes on and is not called back from inside its own Show call.
    net.Show("rewardedVideo", {[&](ads::ShowResult r) { results.push_back(r); }});
    SetLogToStderr(true);
    EXPECT_TRUE(results.empty());
    engine->StepFixed();
    EXPECT_EQ(results, std::vector<ads::ShowResult>{ads::ShowResult::failed});
}

// Records what the runtime asks the panel to draw.
struct FakeScreen : ads::AdScreen {
    // The networks own the screen once it is set, so the test keeps the two lists itself and lends
    // pointers to them; it can then read the calls without reaching the screen.
    std::vector<std::string>* calls;
    std::vector<float>* progress;
    FakeScreen(std::vector<std::string>* c, std::vector<float>* p) : calls(c), progress(p) {}
    void Open(const ads::AdPanelState& s) override { calls->push_back(s.rewardedVideo ? "open video" : "open"); }
    void Refresh(const ads::AdPanelState& s) override { progress->push_back(s.progress); }
    void Close() override { calls->push_back("close"); }
};

TEST_F(AdNetworksTest, ThePanelOpensOnceShowsProgressAndClosesItselfInHeadlessRuns) {
    std::vector<std::string> calls;
    std::vector<float> progress;
    // Set before the first frame, when the networks start. They keep a screen that is already
    // there; without one they start with the UI panel, which the next test uses.
    nets->SetScreen(std::make_unique<FakeScreen>(&calls, &progress));
    auto v = RecordedVideo();
    v->Load({}, "tidy-rewarded");
    engine->RunFor(1.0);
    v->Show();
    engine->RunFor(5.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"open video", "close"}));
    ASSERT_FALSE(progress.empty());
    // Sorted means the progress never went back; the check after it is needed because a progress
    // stuck at 0 would be sorted too.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.back(), 0.9f);
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(AdNetworksTest, TheUIPanelSitsOnTopAndItsButtonsEndTheAdvert) {
    engine->SetSortingLayers({"Default", "UI", "Advert"});
    auto v = RecordedVideo();
    v->Load({}, "tidy-rewarded");
    engine->RunFor(1.0);  // AdNetworks started: the UI panel is its screen now
    events.clear();
    v->Show();
    GameObject* panel = engine->Find("AdvertPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingLayerName, "Advert");
    EXPECT_TRUE(panel->GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(panel->Find("Title")->GetComponent<Text>()->text, "Advertisement");
    engine->RunFor(1.0);
    // 5 s of video less the 1 s just run.
    EXPECT_EQ(panel->Find("Countdown")->GetComponent<Text>()->text, "4");
    EXPECT_FALSE(panel->Find("Close")->activeSelf()) << "a video closes only once watched";
    panel->Find("Skip")->GetComponent<Button>()->InvokeClick();
    EXPECT_EQ(events, (Events{"opening", "started", "closed"}));
    engine->StepFixed();
    EXPECT_EQ(engine->Find("AdvertPanel"), nullptr);

    auto ad = nets->primary().CreateInterstitial("tidy-interstitial");
    ad->Load({});
    engine->RunFor(1.0);
    ad->Show();
    panel = engine->Find("AdvertPanel");
    ASSERT_NE(panel, nullptr);
    // An interstitial's panel has no Skip button at all, while a video's panel does have Close and
    // keeps it switched off.
    EXPECT_EQ(panel->Find("Skip"), nullptr);
    panel->Find("Close")->GetComponent<Button>()->InvokeClick();
    EXPECT_FALSE(nets->showing());
}

TEST_F(AdNetworksTest, AdObjectsOutlivingTheirNetworksDoNothing) {
    auto v = RecordedVideo();
    auto ad = nets->primary().CreateInterstitial("tidy-interstitial");
    // Takes the networks down with the engine, so nets must not be used from here on; the test's
    // own references keep the two advert objects alive for the calls below.
    engine.reset();
    v->Load({}, "tidy-rewarded");
    v->Show();
    ad->Load({});
    ad->Show();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(v->IsLoaded());
}

}  // namespace
}  // namespace tidy::test
