// The daily reward calendar on the real home screen: when it arrives and on
// which day, the count of a collected reward, the sixth day, and the moment
// stored when the game is paused or left.

#include "../frontend/screens_fixture.h"
#include "extras/DailyRewards.h"
#include "tidy/animator.h"
#include "tidy/device.h"
#include "tidy/settings.h"

namespace tidy::test {
namespace {

using Outcome = DailyRewards::Outcome;

struct DateCase {
    const char* what;
    int qDay, qMonth, qYear;  // last left
    int eDay, eMonth, eYear;  // opened
    Outcome expected;
};

TEST(DailyRewardsDates, DecideFollowsTheCalendarRule) {
    const DateCase cases[] = {
        {"14 May -> 15 May", 14, 5, 2026, 15, 5, 2026, Outcome::nextDay},
        {"14 May -> 16 May", 14, 5, 2026, 16, 5, 2026, Outcome::restart},
        {"same day", 15, 5, 2026, 15, 5, 2026, Outcome::nothing},
        {"clock set back in the month", 20, 5, 2026, 15, 5, 2026, Outcome::nothing},
        {"31 Jan -> 1 Feb", 31, 1, 2026, 1, 2, 2026, Outcome::nextDay},
        {"30 Jan -> 1 Feb", 30, 1, 2026, 1, 2, 2026, Outcome::restart},
        {"30 Apr -> 1 May", 30, 4, 2026, 1, 5, 2026, Outcome::nextDay},
        {"29 Apr -> 1 May", 29, 4, 2026, 1, 5, 2026, Outcome::restart},
        {"30 Sep -> 1 Oct", 30, 9, 2026, 1, 10, 2026, Outcome::nextDay},
        {"31 Jul -> 1 Aug", 31, 7, 2026, 1, 8, 2026, Outcome::nextDay},
        {"28 Feb -> 1 Mar", 28, 2, 2026, 1, 3, 2026, Outcome::nextDay},
        {"29 Feb -> 1 Mar (leap year)", 29, 2, 2028, 1, 3, 2028, Outcome::nextDay},
        {"27 Feb -> 1 Mar", 27, 2, 2026, 1, 3, 2026, Outcome::restart},
        {"31 Jan -> 2 Feb", 31, 1, 2026, 2, 2, 2026, Outcome::restart},
        {"31 Dec -> 1 Jan", 31, 12, 2026, 1, 1, 2027, Outcome::nextDay},
        {"30 Dec -> 1 Jan", 30, 12, 2026, 1, 1, 2027, Outcome::restart},
        {"31 Dec -> 2 Jan", 31, 12, 2026, 2, 1, 2027, Outcome::restart},
        {"a year later, same day", 15, 5, 2026, 15, 5, 2027, Outcome::restart},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(DailyRewards::Decide(c.eDay, c.eMonth, c.eYear, c.qDay, c.qMonth, c.qYear), c.expected) << c.what;
}

struct DailyRewardsTest : ScreensFixture {
    static DateTime At(int day, int month, int year, int hour = 10) { return {year, month, day, hour, 15, 0}; }

    // The store as a previous run left it, and today's date.
    void Previous(int levelReward, const DateTime& quit, const DateTime& now) {
        engine->settings().SetInt("LevelReward", levelReward);
        engine->settings().SetString("VremeQuit", Device::FormatDateTime(quit));
        engine->device().SetNow(now);
    }
    // Home reached and the panel's arrival played out.
    void ReachHomeAndSettle() {
        ReachHome();
        engine->RunFor(0.7);
    }
    GameObject* Panel() { return Calendar()->Panel(); }
    DailyRewards* Calendar() { return Find("Canvas/DailyRewards")->GetComponent<DailyRewards>(); }
    GameObject* Body(const std::string& rel) { return Panel()->Find("AnimationHolder/Body/" + rel); }
    std::string Figure() { return Body("CoinsHolder/AnimationHolder/Text")->GetComponent<Text>()->text; }
    float DayAlpha(int d) { return Body("Days/Day" + std::to_string(d) + "/Image")->GetComponent<Image>()->color.a; }
    // What a fresh run would read from disk.
    Settings Stored() { return Settings(data.str()); }
    // Two seconds of frames; every new value the figure showed, after those already seen.
    std::vector<std::string> CountedFigures(std::vector<std::string> seen) {
        for (double t = 0; t < 2.0; t += 1 / 60.0) {
            engine->StepFixed();
            if (seen.empty() ? Figure() != "0" : Figure() != seen.back()) seen.push_back(Figure());
        }
        return seen;
    }
    void ExpectSameDate(const std::string& stamp, const DateTime& day) {
        std::optional<DateTime> t = Device::ParseDateTime(stamp);
        ASSERT_TRUE(t.has_value()) << stamp;
        EXPECT_EQ(t->day, day.day);
        EXPECT_EQ(t->month, day.month);
        EXPECT_EQ(t->year, day.year);
    }
};

struct ArrivalCase {
    const char* what;
    int storedDay;
    DateTime quit, now;
    int expectedDay;  // 0: the calendar stays away
};

TEST_F(DailyRewardsTest, ArrivesOnTheRightDayOrNotAtAll) {
    const ArrivalCase cases[] = {
        {"next day from day 3", 3, At(14, 5, 2026), At(15, 5, 2026, 8), 4},
        {"a missed day", 3, At(14, 5, 2026), At(16, 5, 2026), 1},
        {"next day after day 6", 6, At(14, 5, 2026), At(15, 5, 2026), 1},
        {"across the year end", 2, At(31, 12, 2026, 23), At(1, 1, 2027, 0), 3},
        {"same day", 3, At(15, 5, 2026, 8), At(15, 5, 2026, 21), 0},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.reset();
        SetUp();
        engine->settings().DeleteAll();
        engine->settings().SetInt("TUTORIAL", 1);
        Previous(c.storedDay, c.quit, c.now);
        const std::string stamp = engine->settings().GetString("VremeQuit");
        engine->settings().Save();
        ReachHomeAndSettle();
        if (c.expectedDay == 0) {
            EXPECT_FALSE(Panel()->activeSelf());
            EXPECT_EQ(Stored().GetInt("LevelReward", -1), c.storedDay) << "nothing written";
            EXPECT_EQ(Stored().GetString("VremeQuit"), stamp);
            continue;
        }
        ASSERT_TRUE(Panel()->activeInHierarchy());
        EXPECT_EQ(StateOf<FrontEnd>(*engine).levelReward(), c.expectedDay);
        EXPECT_EQ(Stored().GetInt("LevelReward", -1), c.expectedDay) << "saved at arrival";
        EXPECT_EQ(Panel()->GetComponent<Animator>()->currentStateName(), "DailyRewardArrival");
        EXPECT_EQ(Body("Days/Day" + std::to_string(c.expectedDay))->GetComponent<Animator>()->currentStateName(),
                  "DailyRewardDay");
        for (int d = 1; d <= 6; ++d) {
            if (d == c.expectedDay) EXPECT_FLOAT_EQ(DayAlpha(d), 1.0f) << "day " << d;
            else EXPECT_LT(DayAlpha(d), 1.0f) << "day " << d;
        }
        EXPECT_EQ(Figure(), "0");
    }
}

TEST_F(DailyRewardsTest, CollectingOnDayFourCountsToFourHundredThenTheHomeScreenIsFree) {
    const DateTime today = At(15, 5, 2026);
    Previous(3, At(14, 5, 2026), today);
    ReachHomeAndSettle();
    ASSERT_TRUE(Panel()->activeInHierarchy());

    Click("Canvas/BtnPlay");  // under the calendar's backdrop
    engine->RunFor(0.5);
    EXPECT_EQ(engine->sceneName(), "Home") << "the calendar takes the touches while it is up";

    Click("Canvas/DailyReward/AnimationHolder/Body/BtnCollect");
    const std::vector<std::string> seen = CountedFigures({Figure()});
    const std::vector<std::string> expected = {"40", "80", "120", "160", "200", "240", "280", "320", "360", "400"};
    EXPECT_EQ(seen, expected);
    ExpectSameDate(Stored().GetString("VremeQuit"), today);
    EXPECT_FALSE(Panel()->activeSelf()) << "departed and switched off";

    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
}

TEST_F(DailyRewardsTest, CounterStepsEverySeventyMillisecondsAndLeavesAFifthOfASecondLater) {
    Previous(0, At(14, 5, 2026), At(15, 5, 2026));
    ReachHomeAndSettle();
    ASSERT_EQ(StateOf<FrontEnd>(*engine).levelReward(), 1);
    const double start = engine->time().time;
    Calendar()->Collect();
    EXPECT_EQ(Figure(), "10") << "the first step shows at once";
    while (Figure() != "100" && engine->time().time - start < 2) engine->StepFixed();
    // Each wait ends at the first frame at least 0.07 s on.
    const double frame = 1 / 60.0;
    const double counted = engine->time().time - start;
    EXPECT_GE(counted, 9 * 0.07 - 1e-6);
    EXPECT_LE(counted, 9 * (0.07 + frame) + 1e-6);
    while (Panel()->GetComponent<Animator>()->currentStateName() != "DailyRewardDeparting" &&
           engine->time().time - start < 2)
        engine->StepFixed();
    const double left = engine->time().time - start;
    EXPECT_GE(left, 10 * 0.07 + 0.2 - 1e-6);
    EXPECT_LE(left, 10 * (0.07 + frame) + 0.2 + 2 * frame + 1e-6);
}

TEST_F(DailyRewardsTest, TakingTheRewardTwiceCountsOnce) {
    Previous(3, At(14, 5, 2026), At(15, 5, 2026));
    ReachHomeAndSettle();
    Calendar()->TakeReward();
    Calendar()->TakeReward();
    Calendar()->Collect();
    engine->RunFor(2.0);
    EXPECT_EQ(Figure(), "400");
    EXPECT_TRUE(Calendar()->rewardCompleted);
}

TEST_F(DailyRewardsTest, SixthDayIsTakenWithItsOwnButtonAndNotGivenAgainThatDay) {
    const DateTime today = At(15, 5, 2026);
    Previous(5, At(14, 5, 2026), today);
    ReachHomeAndSettle();
    ASSERT_EQ(StateOf<FrontEnd>(*engine).levelReward(), 6);
    EXPECT_FALSE(Body("BtnCollect")->activeSelf());
    ASSERT_TRUE(Body("BtnTakeSixth")->activeSelf());

    Click("Canvas/DailyReward/AnimationHolder/Body/BtnTakeSixth");
    EXPECT_TRUE(Calendar()->rewardCompleted);
    EXPECT_EQ(Panel()->GetComponent<Animator>()->currentStateName(), "DailyRewardDeparting");
    engine->RunFor(1.0);
    EXPECT_EQ(Figure(), "0") << "day 6 is not counted";
    EXPECT_FALSE(Panel()->activeSelf());
    ExpectSameDate(Stored().GetString("VremeQuit"), today);

    // Back to the home screen later that day: nothing new.
    engine->LoadScene("Home");
    engine->RunFor(1.0);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Stored().GetInt("LevelReward", -1), 6);
}

TEST_F(DailyRewardsTest, FirstRunShowsNothingAndStoresDayZero) {
    engine->settings().SetInt("LevelReward", 4);  // left over without a date
    engine->device().SetNow(At(15, 5, 2026));
    ReachHomeAndSettle();
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).levelReward(), 0);
    EXPECT_EQ(Stored().GetInt("LevelReward", -1), 0);
    EXPECT_FALSE(Stored().HasKey("VremeQuit")) << "first written at a pause or exit";
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
}

TEST_F(DailyRewardsTest, PauseAndQuitStoreTodayButResumingDoesNot) {
    const DateTime today = At(15, 5, 2026, 17);
    engine->device().SetNow(today);
    ReachHomeAndSettle();
    engine->NotifyPause(true);
    const std::string stamp = Stored().GetString("VremeQuit");
    ExpectSameDate(stamp, today);
    EXPECT_EQ(Device::ParseDateTime(stamp), today);

    engine->device().SetNow(At(16, 5, 2026));
    engine->NotifyPause(false);
    EXPECT_EQ(Stored().GetString("VremeQuit"), stamp) << "resuming writes nothing";
    engine->NotifyQuit();
    ExpectSameDate(Stored().GetString("VremeQuit"), At(16, 5, 2026));
}

// A player who never pauses or leaves on the home screen starts the calendar
// all the same: every screen stamps a pause, and quitting from a room too.
TEST_F(DailyRewardsTest, PausingOrQuittingOnAnyScreenStampsTheMoment) {
    engine->device().SetNow(At(15, 5, 2026, 9));
    ReachMap();
    ASSERT_FALSE(Stored().HasKey("VremeQuit"));
    engine->NotifyPause(true);
    ExpectSameDate(Stored().GetString("VremeQuit"), At(15, 5, 2026));
    engine->NotifyPause(false);

    engine->device().SetNow(At(16, 5, 2026));
    EnterRoomFromMap(1);
    engine->NotifyPause(true);
    ExpectSameDate(Stored().GetString("VremeQuit"), At(16, 5, 2026));
    engine->NotifyPause(false);

    engine->device().SetNow(At(17, 5, 2026));
    engine->NotifyQuit();
    const std::string stamp = Stored().GetString("VremeQuit");
    ExpectSameDate(stamp, At(17, 5, 2026));
    EXPECT_EQ(Device::ParseDateTime(stamp), At(17, 5, 2026)) << "the stored format is the calendar's own";
}

TEST_F(DailyRewardsTest, UnreadableStampStartsTheCalendarAgainAtDayOne) {
    engine->settings().SetInt("LevelReward", 4);
    engine->settings().SetString("VremeQuit", "gestern um halb neun");
    engine->device().SetNow(At(15, 5, 2026));
    ReachHomeAndSettle();
    ASSERT_TRUE(Panel()->activeInHierarchy());
    EXPECT_EQ(StateOf<FrontEnd>(*engine).levelReward(), 1);
    EXPECT_FLOAT_EQ(DayAlpha(1), 1.0f);
    Click("Canvas/DailyReward/AnimationHolder/Body/BtnCollect");
    engine->RunFor(2.0);
    EXPECT_EQ(Figure(), "100");
    ExpectSameDate(Stored().GetString("VremeQuit"), At(15, 5, 2026));
}

}  // namespace
}  // namespace tidy::test
