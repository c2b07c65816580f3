// Taps on the real rooms' items: rotate, close a holder, clear away a drawer,
// the guards, the last-task rule and the tutorial's tap lesson.

#include <gtest/gtest.h>

#include "state/tutorial_access.h"

#include "fixtures/items/item_play.h"
#include "frontend/MenuManager.h"
#include "room/Glow.h"
#include "room/Tutorial.h"
#include "state/GameData.h"
#include "tidy/physics.h"
#include "tidy/sprite.h"
#include "state/state_access.h"

namespace tidy::test {
namespace {

using ItemTap = ItemPlay;

TEST_F(ItemTap, RotateTurnsOnceReportsOnceAndBecomesScenery) {
    Play(1);
    GameObject* pic = Find("Picture1");
    Item* it = pic->GetComponent<Item>();
    ASSERT_NEAR(pic->rotation().ZDegrees(), -25, 1e-3);

    Tap(pic);
    EXPECT_TRUE(it->rotated);
    EXPECT_TRUE(it->taskCompleted);
    EXPECT_TRUE(StateOf<Handling>(*engine).itemAnimating());
    EXPECT_EQ(Find("GLOW")->GetComponent<Glow>()->activeItem.Get(), pic) << "the glow shows the turning item";
    EXPECT_EQ(tasks->reports(), 0) << "the report comes when the turn ends";

    engine->RunFor(0.35);
    EXPECT_NEAR(pic->rotation().ZDegrees(), 0.01, 1e-2);
    ASSERT_EQ(tasks->reports(), 1);
    EXPECT_NEAR(Distance(tasks->positions[0], pic->position()), 0, 1e-4);
    EXPECT_FALSE(pic->GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(it->enabled());
    EXPECT_FALSE(Find("GLOW")->GetComponent<Glow>()->activeItem);

    // Neither a second tap nor a direct second call turns it again.
    it->enabled() ? Tap(pic) : it->Rotate();
    engine->RunFor(1.0);
    EXPECT_EQ(tasks->reports(), 1);
    EXPECT_FALSE(StateOf<Handling>(*engine).itemAnimating());
    EXPECT_NE(Find("Picture1"), nullptr) << "a turned picture stays as scenery";
}

// Every guard refuses a tap (on a picture) and a drag (of a candle) alike.
struct Guard {
    const char* name;
    void (*set)(Engine& engine);
};
class ItemGuards : public ItemPlay, public ::testing::WithParamInterface<Guard> {};

TEST_P(ItemGuards, RefuseTapsAndDrags) {
    Play(1);
    GameObject* pic = Find("Picture1");
    GameObject* candle = Find("Candle");
    const Vec3 candleHome = candle->position();
    GetParam().set(*engine);

    Tap(pic);
    DragTo(candle, Anchor("E8")->position());
    engine->RunFor(1.0);
    EXPECT_FALSE(pic->GetComponent<Item>()->rotated);
    EXPECT_FALSE(candle->GetComponent<Item>()->dragging);
    EXPECT_FALSE(candle->GetComponent<Item>()->taskCompleted);
    EXPECT_EQ(candle->position(), candleHome);
    EXPECT_EQ(tasks->reports(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Room, ItemGuards,
    ::testing::Values(Guard{"Paused", [](Engine& e) { StateOf<RoomPlay>(e).Pause(PauseReason::menu); }},
                      Guard{"ToolInUse", [](Engine& e) { StateOf<Handling>(e).TakeTool(2); }},
                      Guard{"PopUpOpen", [](Engine& e) { StateOf<FrontEnd>(e).MenuOpened("PopUpPause"); }},
                      Guard{"OutOfTime", [](Engine& e) { StateOf<Countdown>(e).RunOut(); }}),
    CaseName{});

TEST_F(ItemTap, LastOpenTaskPausesTheRoomBeforeItAnimates) {
    Play(1);
    StateForTests::SetCompletedTasks(*engine, StateOf<RoomTasks>(*engine).total() - 1);
    Tap(Find("Picture2"));
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused()) << "paused as the turn starts";
    EXPECT_EQ(tasks->reports(), 0);
    engine->RunFor(0.4);
    EXPECT_EQ(tasks->reports(), 1);

    // The pause also holds every other item.
    Tap(Find("Picture3"));
    EXPECT_FALSE(ItemOf("Picture3")->rotated);
}

// A door closes over the dishes only once they are all in; then the door and
// what it holds go away together.
TEST_F(ItemTap, HolderClosesOnlyOverAllItsContentsAndTakesThemAlong) {
    Play(3);
    GameObject* door = Find("Door_A");
    Item* doorItem = door->GetComponent<Item>();
    ASSERT_EQ(doorItem->dependentItems, (std::vector<std::string>{"Cup", "Cup2_B", "Plate_B"}));

    Tap(door);
    engine->RunFor(0.6);
    EXPECT_FALSE(doorItem->taskCompleted);
    EXPECT_TRUE(door->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_EQ(tasks->reports(), 0);

    struct Dish { const char* name; const char* anchor; };
    for (Dish d : {Dish{"Cup", "E1"}, Dish{"Cup2_A", "E8"}}) {
        DragTo(Find(d.name), Anchor(d.anchor)->position());
        engine->RunFor(0.8);
    }
    EXPECT_EQ(doorItem->containedItems, (std::vector<std::string>{"Cup", "Cup2_B"}));
    EXPECT_EQ(tasks->reports(), 2);
    ASSERT_NE(door->Find("Cup"), nullptr) << "the cup went into the door";
    ASSERT_NE(door->Find("Cup2_B"), nullptr) << "the cup's tidy form went into the door";
    EXPECT_EQ(Find("Cup2_A"), nullptr);

    Tap(door);  // the plate is still missing
    engine->RunFor(0.6);
    EXPECT_FALSE(doorItem->taskCompleted);

    DragTo(Find("Plate_A"), Anchor("E9")->position());
    engine->RunFor(0.8);
    EXPECT_EQ(doorItem->containedItems, (std::vector<std::string>{"Cup", "Cup2_B", "Plate_B"}));

    Tap(door);
    EXPECT_TRUE(doorItem->taskCompleted);
    EXPECT_EQ(tasks->reports(), 4) << "the door reports at once";
    EXPECT_FALSE(door->GetComponent<SpriteRenderer>()->enabled());
    GameObject* closed = Anchor("E6")->Find("Door_B");
    ASSERT_NE(closed, nullptr) << "the closed door shows at its end anchor";
    EXPECT_FALSE(closed->GetComponent<Item>()->enabled());
    EXPECT_FALSE(closed->GetComponent<Collider2D>()->enabled());

    Handle<GameObject> cup(door->Find("Cup"));
    engine->RunFor(0.6);
    EXPECT_EQ(Find("Door_A"), nullptr) << "cleared 0.5 s later";
    EXPECT_FALSE(cup) << "with the dishes inside";
    EXPECT_NE(Anchor("E6")->Find("Door_B"), nullptr);
    EXPECT_EQ(tasks->reports(), 4);
}

// The open drawer clears away only with all five clothes in it; it fades
// with them (tints go white) and reports once.
TEST_F(ItemTap, DrawerErasesOnlyWithAllItsChildrenAndFadesWithThem) {
    Play(1);
    GameObject* drawer = Find("Drawer");
    Item* d = drawer->GetComponent<Item>();
    struct Cloth { const char* name; const char* anchor; };
    const Cloth clothes[] = {{"Benkica", "E4"}, {"Sweater", "E1"}, {"Sock2", "E10"}, {"Sock1", "E11"}, {"Shorts", "E3"}};
    for (int i = 0; i < 4; ++i) {
        DragTo(Find(clothes[i].name), Anchor(clothes[i].anchor)->position());
        engine->RunFor(0.8);
    }
    ASSERT_EQ(drawer->childCount(), 4u);
    Tap(drawer);
    engine->RunFor(1.5);
    EXPECT_FALSE(d->taskCompleted) << "a sock is still missing";
    EXPECT_EQ(drawer->GetComponent<SpriteRenderer>()->color.a, 1);

    DragTo(Find("Shorts"), Anchor("E3")->position());
    engine->RunFor(0.8);
    ASSERT_EQ(drawer->childCount(), 5u);
    const int before = tasks->reports();
    SpriteRenderer* sockPicture = drawer->Find("Sock1")->GetComponent<SpriteRenderer>();
    sockPicture->color = {1, 0.5f, 0.5f, 1};

    Tap(drawer);
    EXPECT_TRUE(d->taskCompleted);
    EXPECT_FALSE(drawer->GetComponent<Collider2D>()->enabled());
    engine->RunFor(0.1);
    EXPECT_EQ(sockPicture->color.g, 1) << "the fade paints white";
    EXPECT_LT(sockPicture->color.a, 1);
    EXPECT_EQ(sockPicture->color.a, drawer->GetComponent<SpriteRenderer>()->color.a);
    EXPECT_EQ(tasks->reports(), before);

    engine->RunFor(1.0);
    EXPECT_EQ(tasks->reports(), before + 1);
    Handle<GameObject> sock(drawer->Find("Sock1"));
    engine->RunFor(0.6);
    EXPECT_EQ(Find("Drawer"), nullptr);
    EXPECT_FALSE(sock);
    EXPECT_EQ(tasks->reports(), before + 1);
}

TEST_F(ItemTap, TutorialTakesOnlyTheLessonItemInItsPhase) {
    Play(1);
    // The tutorial as its lesson sees it: running, with the blanket to tap.
    Tutorial* tut = Find("Main Camera")->GetComponent<Tutorial>();
    GameObject* lesson = engine->CreateObject("F2Start");
    engine->CreateObject("Blanket_A")->SetParent(lesson, false);
    tut->tapLessonStart = lesson->handle();
    TutorialStateForTests::Attach(StateOf<TutorialState>(*engine), Handle<Tutorial>(tut));
    StateOf<TutorialState>(*engine).SetDue(true);
    StateOf<PlayerProgress>(*engine).ForgetTutorialShown();

    GameObject* blanket = engine->Find("ImageBG/Room1/A23/Blanket_A");
    ASSERT_NE(blanket, nullptr);
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::toolDone);
    Tap(blanket);
    EXPECT_FALSE(blanket->GetComponent<Item>()->taskCompleted) << "not yet its turn";

    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::tapTurn);
    Tap(Find("Picture1"));
    EXPECT_FALSE(ItemOf("Picture1")->rotated) << "only the lesson's item";
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::tapTurn);

    Tap(blanket);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::tapDone);
    EXPECT_TRUE(blanket->GetComponent<Item>()->taskCompleted);
    EXPECT_NE(Anchor("E7")->Find("Blanket_B"), nullptr);
    EXPECT_EQ(tasks->reports(), 1);
}

}  // namespace
}  // namespace tidy::test
