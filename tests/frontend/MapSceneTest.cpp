// The room map: which rooms open, a card's way into its room, the leave
// confirmation (by button and by the back key), and the whole road from the
// program's start into a room and back home.

#include "frontend/MapScene.h"
#include "room/RoomScene.h"
#include "room/TaskProgress.h"
#include "screens_fixture.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

using MapTest = ScreensFixture;

std::string Card(int n) { return "Canvas/Rooms/ButtonPlayRoom" + std::to_string(n); }
const std::string kYes = "Canvas/PopUps/PopUpAreYouSure/AnimationHolder/Body/ContentHolder/BtnYes";
const std::string kNo = "Canvas/PopUps/PopUpAreYouSure/AnimationHolder/Body/ContentHolder/BtnNo";

class MapUnlockTest : public ScreensFixture, public ::testing::WithParamInterface<int> {};

TEST_P(MapUnlockTest, RoomsOpenExactlyUpToLastLevelWithLocksOnTheRest) {
    StateForTests::SetLastLevel(*engine, GetParam());
    ReachMap();
    MapScene* map = Controller<MapScene>();
    for (int n = 1; n <= 8; ++n) {
        const bool open = n <= GetParam();
        EXPECT_EQ(Find(Card(n))->GetComponent<Button>()->interactable, open) << "room " << n;
        EXPECT_EQ(Find(Card(n))->Find("Lock")->activeSelf(), !open) << "room " << n;
        const SpriteRef& star = Find(Card(n))->Find("Stars/Star2")->GetComponent<Image>()->sprite;
        EXPECT_EQ(star, n < GetParam() ? map->starOn : map->starOff) << "stars of room " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(LastLevels, MapUnlockTest, ::testing::Values(1, 3, 8, 9), NumberedName{"LastLevel"});

TEST_F(MapTest, ARoomCardOpensItsRoomAfterTheShortWaitWithInputBlocked) {
    StateForTests::SetLastLevel(*engine, 3);
    ReachMap();
    Click(Card(3));
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 3);
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 3);
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    Click(Card(2));  // too late: the map is on its way to room 3
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 3);
    const double took = RunUntilScene("Room", 1.0);
    EXPECT_NEAR(took, 0.3 - 4 / 60.0, 0.04);
    engine->StepFixed();  // the room starts
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 3);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).total(), 30) << "room 3 was built";
}

TEST_F(MapTest, ARoomOnItsWayShowsHowFarAndOpensTheMomentItIsAllHere) {
    StateForTests::SetLastLevel(*engine, 2);
    AssetPackages& packages = engine->resources().packages();
    packages.Add("room2", 1000, {"roomdata/Room2.json"});
    PackageProgress reported{0, 0, false};
    packages.SetSource([&](std::size_t) { return reported; });
    ReachMap();
    GameObject* lock = Find(Card(2))->Find("Lock");
    EXPECT_TRUE(lock->activeSelf()) << "the shade over the room on its way";
    EXPECT_FALSE(lock->Find("Icon")->activeSelf()) << "open, so no padlock";
    EXPECT_FLOAT_EQ(lock->GetComponent<Image>()->fillAmount, 1);
    EXPECT_FALSE(Find(Card(1))->Find("Lock")->activeSelf()) << "room 1 is in no package: here";
    EXPECT_TRUE(Find(Card(2))->GetComponent<Button>()->interactable);

    reported.receivedBytes = 400;
    engine->StepFixed();
    EXPECT_NEAR(lock->GetComponent<Image>()->fillAmount, 0.6, 1e-6) << "the shade recedes with the bytes";
    Click(Card(2));
    engine->RunFor(2.0);
    EXPECT_EQ(engine->sceneName(), "Map") << "never half a room";
    reported = {1000, 0, true};
    EXPECT_LE(RunUntilScene("Room", 0.5), 2 / 60.0 + 1e-9) << "opens the moment it is there";
    engine->StepFixed();
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 2);
    EXPECT_GT(StateOf<RoomTasks>(*engine).total(), 0) << "room 2 was built";
}

TEST_F(MapTest, ALockedCardDoesNothing) {
    ReachMap();
    Click(Card(2));
    engine->RunFor(0.5);
    EXPECT_EQ(engine->sceneName(), "Map");
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 1);
    EXPECT_FALSE(Blocker()->blocksRaycasts);
    EXPECT_FALSE(Find(Card(2))->GetComponent<Button>()->interactable) << "pressing it did not switch it on";
}

TEST_F(MapTest, ConfirmingTheLeaveLocksTheRoomsAgainAndOpensHome) {
    StateForTests::SetLastLevel(*engine, 4);
    ReachMap();
    Click("Canvas/BtnBack");
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpAreYouSure");
    engine->RunFor(0.5);
    Click(kYes);
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 1);
    EXPECT_TRUE(Blocker()->blocksRaycasts);
    engine->RunFor(0.4);  // the confirmation's close animation is over
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpAreYouSure"));
    EXPECT_TRUE(Blocker()->blocksRaycasts) << "still leaving";
    Click(Card(1));
    EXPECT_EQ(engine->sceneName(), "Map");
    RunUntilScene("Home", 0.5);
    EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 1) << "the card pressed while leaving did nothing";

    engine->StepFixed();
    Click("Canvas/BtnPlay");
    RunUntilScene("Map", 1.0);
    engine->StepFixed();
    EXPECT_FALSE(Find(Card(2))->GetComponent<Button>()->interactable);
}

TEST_F(MapTest, DecliningTheLeaveKeepsTheRoomsAndTheMap) {
    StateForTests::SetLastLevel(*engine, 4);
    ReachMap();
    Click("Canvas/BtnBack");
    engine->RunFor(0.5);
    Click(kNo);
    engine->RunFor(1.0);
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).lastLevel(), 4);
    EXPECT_EQ(engine->sceneName(), "Map");
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpAreYouSure"));
    EXPECT_FALSE(Blocker()->blocksRaycasts);
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnBackClick"});
}

TEST_F(MapTest, BackKeyAsksAndASecondBackKeyClosesTheQuestion) {
    ReachMap();
    Back();
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "PopUpAreYouSure");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ClosePopUpMenuEsc*PopUpAreYouSure"});
    engine->RunFor(2.1);
    Back();
    engine->RunFor(0.5);
    EXPECT_FALSE(Find("Canvas/PopUps/PopUpAreYouSure"));
    EXPECT_TRUE(Stack().empty());
    engine->RunFor(2.1);
    Back();  // nothing left on the map
    EXPECT_EQ(StateOf<FrontEnd>(*engine).activeMenu(), "");
    EXPECT_EQ(engine->sceneName(), "Map");
}

TEST_F(MapTest, OutOfRangeRoomNumbersAreRefused) {
    ReachMap();
    for (int n : {0, 9}) {
        Controller<MapScene>()->btnPlayClick(n);
        EXPECT_EQ(StateOf<CurrentRoom>(*engine).number(), 1);
        EXPECT_FALSE(Blocker()->blocksRaycasts);
    }
}

TEST_F(MapTest, SoundButtonOnTheMapSwitchesLikeTheHomeOne) {
    ReachMap();
    Click("Canvas/TopRight/BtnSound");
    EXPECT_EQ(StateOf<SoundSwitches>(*engine).soundOn(), 0);
    EXPECT_EQ(ImageAt("Canvas/TopRight/BtnSound/Icon")->sprite, Controller<MapScene>()->soundOffIcon);
}

TEST_F(MapTest, FromTheStartIntoARoomBackToTheMapAndHome) {
    ReachMap();
    Click(Card(1));
    RunUntilScene("Room", 1.0);
    engine->StepFixed();
    EXPECT_EQ(Stack(), std::vector<std::string>{"btnPauseClick"});
    Controller<TaskProgress>()->btnHomeClick();
    RunUntilScene("Map", 0.1);
    engine->StepFixed();
    EXPECT_FALSE(Blocker()->blocksRaycasts);
    EXPECT_TRUE(Find(Card(1))->GetComponent<Button>()->interactable);
    engine->RunFor(3.5);  // the interstitial the room asked for on leaving
    Back();
    engine->RunFor(0.5);
    Click(kYes);
    RunUntilScene("Home", 1.0);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
}

}  // namespace
}  // namespace tidy::test
