// The back key while an advert covers the screen belongs to the advert: it
// closes it when its close button shows and does nothing otherwise; the
// screen behind never sees it.

#include "ads/AdsManager.h"
#include "screens_fixture.h"
#include "tidy/ads/networks.h"

namespace tidy::test {
namespace {

struct AdvertBackKeyTest : ScreensFixture {
    ads::AdNetworks* networks = nullptr;
    AdsManager* ads = nullptr;
    void SetUp() override {
        ScreensFixture::SetUp();
        ReachMap();
        engine->RunFor(3);  // the interstitial and the videos have loaded
        networks = engine->FindObjectOfType<ads::AdNetworks>();
        ads = AdsManager::Instance(*engine);
        ASSERT_TRUE(networks && ads);
        ASSERT_EQ(Stack(), std::vector<std::string>{"btnBackClick"});
    }
    bool LeaveAsked() {
        GameObject* leave = Find("Canvas/PopUps/PopUpAreYouSure");
        return leave && leave->activeSelf();
    }
};

TEST_F(AdvertBackKeyTest, AnInterstitialIsClosedAndTheMapKeepsItsEntry) {
    ads->ShowInterstitial();
    engine->StepFixed();
    ASSERT_TRUE(networks->showing());
    Back();
    EXPECT_FALSE(networks->showing()) << "its close button shows: the key closes it";
    EXPECT_FALSE(LeaveAsked()) << "the map behind did not get the key";
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnBackClick"});
    Back();  // once the advert is gone the key is the map's again
    EXPECT_TRUE(LeaveAsked());
}

TEST_F(AdvertBackKeyTest, AVideoStillPlayingSwallowsTheKey) {
    ads->rewardBasedPrimaryVideo->Show();
    engine->StepFixed();
    ASSERT_TRUE(networks->showing());
    Back();
    EXPECT_TRUE(networks->showing()) << "no close button yet: nothing happens";
    EXPECT_FALSE(LeaveAsked());
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnBackClick"});
}

}  // namespace
}  // namespace tidy::test
