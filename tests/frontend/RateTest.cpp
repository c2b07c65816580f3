// The rate prompt on the home screen of the sixth launch: stars light up to
// the press, good answers open the store page through the device, every
// answer is stored for good, and the back key closes it without an answer.

#include "frontend/Rate.h"
#include "screens_fixture.h"
#include "tidy/device.h"
#include "tidy/log.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

const std::string kPrompt = "Canvas/PopUps/PopUpRate";

struct RateTest : ScreensFixture {
    Rate* rate = nullptr;
    void SetUp() override {
        ScreensFixture::SetUp();
        engine->settings().SetInt("appStartedNumber", 5);
        ReachHome();
        ASSERT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpRate");
        rate = Find(kPrompt)->GetComponent<Rate>();
        ASSERT_NE(rate, nullptr);
        engine->RunFor(0.5);  // the opening animation
    }
    std::string Star(int i) { return kPrompt + "/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + std::to_string(i); }
    int LitStars() {
        int lit = 0;
        for (int i = 1; i <= Rate::kStars; ++i) lit += ImageAt(Star(i) + "/Star" + std::to_string(i))->enabled() ? 1 : 0;
        return lit;
    }
    // The stored answer as it is on disk, unsaved changes dropped.
    int SavedRated() {
        engine->settings().Reload();
        return engine->settings().GetInt("alreadyRated", -1);
    }
};

struct StarCase {
    const char* name;
    int star;
    bool opensStore;
};

class RateStarTest : public RateTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateStarTest, StarLightsUpToItselfAndClosesHalfASecondLater) {
    const StarCase c = GetParam();
    ASSERT_EQ(LitStars(), 0);
    Click(Star(c.star));
    EXPECT_EQ(LitStars(), c.star);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).alreadyRated(), 1);
    EXPECT_EQ(SavedRated(), 1) << "stored and saved at the press";
    EXPECT_EQ(engine->device().lastOpenedURL(), c.opensStore ? rate->rateUrlAndroid : "");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpRate");
    engine->RunFor(0.5);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "") << "closed after 0.5 s";
    engine->RunFor(1.0);
    EXPECT_FALSE(Find(kPrompt));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    EXPECT_EQ(SavedRated(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stars, RateStarTest,
                         ::testing::Values(StarCase{"OneStar", 1, false}, StarCase{"TwoStars", 2, false},
                                           StarCase{"ThreeStars", 3, false}, StarCase{"FourStarsOpenTheStore", 4, true},
                                           StarCase{"FiveStarsOpenTheStore", 5, true}),
                         CaseName{});

TEST_F(RateTest, TheStorePageIsTheScenesAddressOpenedOnce) {
    EXPECT_EQ(rate->rateURL, rate->rateUrlAndroid);
    EXPECT_EQ(rate->rateURL.rfind("https://", 0), 0u) << "the device opens http(s) addresses only";
    LogCapture log;
    Click(Star(5));
    Click(Star(4));  // ignored: one answer per prompt
    EXPECT_EQ(LitStars(), 5);
    EXPECT_EQ(log.Count(rate->rateURL), 1) << "one opening of the page";
}

TEST_F(RateTest, ASecondPressBeforeTheCloseIsIgnored) {
    Click(Star(2));
    Click(Star(5));
    EXPECT_EQ(LitStars(), 2);
    EXPECT_EQ(engine->device().lastOpenedURL(), "");
}

TEST_F(RateTest, NoThanksClosesAtOnceAndIsStored) {
    Click(kPrompt + "/AnimationHolder/Body/ContentHolder/BtnNoThanks");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_EQ(SavedRated(), 1);
    EXPECT_EQ(LitStars(), 0);
    engine->RunFor(0.5);
    EXPECT_FALSE(Find(kPrompt));
}

TEST_F(RateTest, BackKeyClosesThePromptWithoutAnAnswer) {
    Back();
    engine->RunFor(0.5);
    EXPECT_FALSE(Find(kPrompt));
    EXPECT_EQ(SavedRated(), -1);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).alreadyRated(), 0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

TEST_F(RateTest, BackKeyDuringTheWaitClosesItOnceAndTheAnswerStaysStored) {
    Click(Star(3));
    Back();  // closes it before the star's own close
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    engine->RunFor(1.0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"}) << "the star's close was skipped, nothing else popped";
    EXPECT_EQ(SavedRated(), 1);
}

// Closed by the player while the star's own close is still to come, and
// still playing its close animation when that moment arrives: the prompt
// closes once, and the home screen's back key stays alive.
struct LateCloseCase {
    const char* name;
    bool byBackKey;  // else "No, thanks"
};
inline std::ostream& operator<<(std::ostream& os, const LateCloseCase& c) { return os << c.name; }

class RateLateCloseTest : public RateTest, public ::testing::WithParamInterface<LateCloseCase> {};

TEST_P(RateLateCloseTest, ClosesOnceAndLeavesTheExitEntry) {
    Click(Star(2));
    engine->RunFor(0.3);
    if (GetParam().byBackKey) Back();
    else Click(kPrompt + "/AnimationHolder/Body/ContentHolder/BtnNoThanks");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    engine->RunFor(1.5);
    EXPECT_FALSE(Find(kPrompt));
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"}) << "the star's close came during the close animation";
    engine->RunFor(2.0);
    Back();
    EXPECT_TRUE(Stack().empty()) << "the home screen's back key still works";
}

INSTANTIATE_TEST_SUITE_P(Closes, RateLateCloseTest,
                         ::testing::Values(LateCloseCase{"BackKey", true}, LateCloseCase{"NoThanks", false}),
                         CaseName{});

TEST_F(RateTest, ANumberOutsideTheStarsLightsNothingAndLeavesThePromptOpen) {
    rate->RateClicked(7);
    engine->RunFor(1.0);
    EXPECT_EQ(LitStars(), 0);
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpRate");
    EXPECT_EQ(SavedRated(), 1);
}

}  // namespace
}  // namespace tidy::test
