// The ways of playing in the settings pop-up: each row's switch, its store
// key and the run's value; the values a run starts with; keeping opened
// rooms on the map; relaxed mode switched from inside a room.

#include "frontend/MapScene.h"
#include "room/GameTimer.h"
#include "room/RoomScene.h"
#include "screens_fixture.h"
#include "state/PlayOptions.h"
#include "tidy/settings.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

const std::string kSettings = "Canvas/PopUps/PopUpSettings";
const std::string kRows = kSettings + "/AnimationHolder/Body/ContentHolder/";
const std::string kYes = "Canvas/PopUps/PopUpAreYouSure/AnimationHolder/Body/ContentHolder/BtnYes";
std::string Card(int n) { return "Canvas/Rooms/ButtonPlayRoom" + std::to_string(n); }

struct PlayOptionsTest : ScreensFixture {
    void OpenSettingsFromHome() {
        ReachHome();
        Click("Canvas/BtnSettings");
        engine->RunFor(0.5);
        ASSERT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpSettings");
    }
    // The mark "RelaxedModeOnOff" sits on the row "RowRelaxedMode".
    std::string RowOf(const PlayOptions::Entry& e) {
        const std::string mark = e.markName;
        return kRows + "Row" + mark.substr(0, mark.size() - std::string("OnOff").size());
    }
    bool OffMarkShown(const PlayOptions::Entry& e) { return ImageAt(RowOf(e) + "/Icon/" + e.markName)->enabled(); }
    int SavedInt(const char* key) {
        engine->settings().Reload();
        return engine->settings().GetInt(key, -1);
    }
    int OpenCards() {
        int open = 0;
        for (int n = 1; n <= 8; ++n) open += Find(Card(n))->GetComponent<Button>()->interactable ? 1 : 0;
        return open;
    }
    void LeaveMapForHome() {
        Click("Canvas/BtnBack");
        engine->RunFor(0.5);
        Click(kYes);
        RunUntilScene("Home", 2.0);
        engine->StepFixed();
    }
};

class OptionRowTest : public PlayOptionsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(OptionRowTest, TheRowFlipsTheRunsOptionAndStoresItAtOnce) {
    const PlayOptions::Entry& e = PlayOptions::kEntries[GetParam()];
    OpenSettingsFromHome();
    EXPECT_FALSE(PlayOptions::Current(*engine).*e.flag) << "off on a first run";
    EXPECT_TRUE(OffMarkShown(e));
    Click(RowOf(e));
    EXPECT_TRUE(PlayOptions::Current(*engine).*e.flag);
    EXPECT_FALSE(OffMarkShown(e));
    EXPECT_EQ(SavedInt(e.storeKey), 1);
    for (const PlayOptions::Entry& other : PlayOptions::kEntries)
        if (&other != &e) {
            EXPECT_FALSE(PlayOptions::Current(*engine).*other.flag) << other.storeKey;
        }
    Click(RowOf(e));
    EXPECT_FALSE(PlayOptions::Current(*engine).*e.flag);
    EXPECT_TRUE(OffMarkShown(e));
    EXPECT_EQ(SavedInt(e.storeKey), 0);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionRowTest, ::testing::Range<std::size_t>(0, PlayOptions::kEntries.size()),
                         [](const auto& tested) { return std::string(PlayOptions::kEntries[tested.param].storeKey); });

// What a run starts with, by what the store holds under every option's key.
struct StoredCase {
    const char* name;
    int stored;  // -1: the key is absent
    bool on;
};

class StoredOptionTest : public PlayOptionsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredOptionTest, ARunStartsWithTheStoredOptionsShownInThePopUp) {
    for (const PlayOptions::Entry& e : PlayOptions::kEntries)
        if (GetParam().stored >= 0) engine->settings().SetInt(e.storeKey, GetParam().stored);
    OpenSettingsFromHome();
    for (const PlayOptions::Entry& e : PlayOptions::kEntries) {
        EXPECT_EQ(PlayOptions::Current(*engine).*e.flag, GetParam().on) << e.storeKey;
        EXPECT_EQ(OffMarkShown(e), !GetParam().on) << e.storeKey;
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredOptionTest,
                         ::testing::Values(StoredCase{"Absent", -1, false}, StoredCase{"Zero", 0, false},
                                           StoredCase{"One", 1, true}, StoredCase{"Garbage", 7, false}),
                         CaseName{});

// The map after a restart with "LastLevel" stored as 5.
TEST_F(PlayOptionsTest, KeptRoomsOpenUpToTheStoredLastLevelAfterARestartAndStayOpenAfterLeaving) {
    engine->settings().SetInt("LastLevel", 5);
    engine->settings().SetInt("OptionRememberRooms", 1);
    ReachMap();
    EXPECT_EQ(OpenCards(), 5);
    EXPECT_FALSE(Find(Card(5))->Find("Lock")->activeSelf());
    EXPECT_TRUE(Find(Card(6))->Find("Lock")->activeSelf());
    LeaveMapForHome();
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 5);
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    EXPECT_EQ(OpenCards(), 5);
    EXPECT_EQ(SavedInt("LastLevel"), 5) << "the stored value is only read";
}

TEST_F(PlayOptionsTest, WithoutTheOptionARestartOpensRoomOneOnlyAndLeavingLocksAgain) {
    engine->settings().SetInt("LastLevel", 5);
    ReachMap();
    EXPECT_EQ(OpenCards(), 1);
    StateForTests::SetLastLevel(*engine, 3);  // two rooms cleared in this run
    LeaveMapForHome();
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 1);
}

TEST_F(PlayOptionsTest, SwitchedOnAtHomeTheNextMapOpensTheStoredRooms) {
    engine->settings().SetInt("LastLevel", 3);
    OpenSettingsFromHome();
    Click(RowOf(PlayOptions::EntryFor(&PlayOptions::rememberRooms)));
    Click(kSettings + "/AnimationHolder/Body/ContentHolder/BtnClose");
    engine->RunFor(0.5);
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    EXPECT_EQ(OpenCards(), 3);
}

TEST_F(PlayOptionsTest, AStoredLastLevelOutsideTheMapIsClampedToIt) {
    engine->settings().SetInt("OptionRememberRooms", 1);
    engine->settings().SetInt("LastLevel", 42);
    ReachMap();
    EXPECT_EQ(OpenCards(), 8);
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 8);
}

TEST_F(PlayOptionsTest, RelaxedModeSwitchedInTheRoomStopsTheCountdownUntilSwitchedOff) {
    ReachMap();
    Click(Card(1));
    RunUntilScene("Room", 1.0);
    engine->RunFor(5.0);  // the still start, then some seconds of play
    const int before = StateOf<Countdown>(*engine).timeLeftSec();
    ASSERT_LT(before, 285);
    auto toggleRelaxed = [&] {
        OpenRoomSettings();
        Click(RowOf(PlayOptions::EntryFor(&PlayOptions::relaxedMode)));
        Click(kSettings + "/AnimationHolder/Body/ContentHolder/BtnClose");
        engine->RunFor(4.0);  // the room resumes
    };
    toggleRelaxed();
    ASSERT_TRUE(PlayOptions::Current(*engine).relaxedMode);
    const int standing = StateOf<Countdown>(*engine).timeLeftSec();
    engine->RunFor(20.0);
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), standing);
    EXPECT_EQ(Find("Canvas/Hud/TimeLeft/TxtTimeLeft")->GetComponent<Text>()->text, GameTimer::kRelaxedText);
    toggleRelaxed();
    ASSERT_FALSE(PlayOptions::Current(*engine).relaxedMode);
    engine->RunFor(10.0);
    EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), standing);
    EXPECT_EQ(Find("Canvas/Hud/TimeLeft/TxtTimeLeft")->GetComponent<Text>()->text, GameTimer::FormatTime(StateOf<Countdown>(*engine).timeLeftSec()));
}

}  // namespace
}  // namespace tidy::test
