// Dragging items in the real rooms: the drop tests (distance, free anchor,
// alternatives, holder, trash), the glide onto the anchor, the return home,
// the borders, time running out and the tutorial's drag lesson.

#include <gtest/gtest.h>

#include "state/tutorial_access.h"

#include <cmath>

#include "fixtures/items/item_play.h"
#include "room/Glow.h"
#include "room/Tutorial.h"
#include "state/GameData.h"
#include "tidy/physics.h"
#include "tidy/sprite.h"

namespace tidy::test {
namespace {

using ItemDrag = ItemPlay;

struct DropCase {
    const char* name;
    bool inside;  // snapItemOffset a hair above the drop distance
};
class ItemDropDistance : public ItemPlay, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ItemDropDistance, MustBeStrictlyCloserThanTheSnapOffset) {
    Play(1);
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    GameObject* e8 = Anchor("E8");
    const Vec3 home = c->startPosition;
    const Vec3 drop = e8->position() + Vec3{0.9f, 0.4f, 0};

    c->OnBeginDrag(At(candle->position()));
    c->OnDrag(At(drop));
    const float d = Distance(candle->position(), e8->position());
    c->snapItemOffset = GetParam().inside ? std::nextafter(d, 2.0f) : d;
    Hush();
    c->OnEndDrag(At(drop));
    EXPECT_EQ(Sounding(&SoundManager::error), !GetParam().inside);
    engine->RunFor(0.6);

    if (GetParam().inside) {
        EXPECT_EQ(candle->parent(), e8);
        EXPECT_EQ(tasks->reports(), 1);
    } else {
        EXPECT_NE(candle->parent(), e8);
        EXPECT_NEAR(Distance(candle->position(), home), 0, 1e-5);
        EXPECT_FALSE(c->taskCompleted);
        EXPECT_EQ(tasks->reports(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Room1, ItemDropDistance,
                         ::testing::Values(DropCase{"ExactlyAtTheOffsetIsRefused", false},
                                           DropCase{"JustInsideIsAccepted", true}),
                         CaseName{});

TEST_F(ItemDrag, SnapGlidesOntoItsAnchorReportsOnceAndSettles) {
    Play(1);
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    auto* r = candle->GetComponent<SpriteRenderer>();
    GameObject* e8 = Anchor("E8");
    const int order = r->sortingOrder;

    c->OnBeginDrag(At(candle->position()));
    EXPECT_TRUE(c->dragging);
    EXPECT_EQ(r->sortingLayerName, "MOVE");
    EXPECT_EQ(r->sortingOrder, 10);
    engine->StepFixed();
    EXPECT_EQ(Find("GLOW")->GetComponent<Glow>()->activeItem.Get(), candle);
    c->OnDrag(At(e8->position() + Vec3{0.3f, -0.2f, 0}));
    c->OnEndDrag({});
    EXPECT_TRUE(c->taskCompleted);

    engine->RunFor(0.15);
    EXPECT_EQ(tasks->reports(), 0) << "still gliding";
    EXPECT_GT(Distance(candle->position(), e8->position()), 1e-3);
    engine->RunFor(0.3);
    ASSERT_EQ(tasks->reports(), 1);
    EXPECT_NEAR(Distance(tasks->positions[0], e8->position()), 0, 1e-5);
    EXPECT_EQ(candle->parent(), e8);
    EXPECT_EQ(candle->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(r->sortingLayerName, "Default");
    EXPECT_EQ(r->sortingOrder, order);
    EXPECT_NEAR(candle->rotation().ZDegrees(), c->endRotation, 1e-3);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(candle->GetComponent<Collider2D>()->enabled());
    EXPECT_FALSE(Find("GLOW")->GetComponent<Glow>()->activeItem);
    EXPECT_TRUE(StateOf<Handling>(*engine).itemAnimating()) << "for half a second after it settled";
    engine->RunFor(0.6);
    EXPECT_FALSE(StateOf<Handling>(*engine).itemAnimating());
    EXPECT_EQ(tasks->reports(), 1);
}

TEST_F(ItemDrag, StaysInsideTheTopLeftBordersAndFliesBackWhenRefused) {
    Play(1);
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    c->OnBeginDrag(At(candle->position()));
    const Vec3 grab = c->diffPos;

    c->OnDrag(At({-40, 40, 0}));
    EXPECT_FLOAT_EQ(candle->position().x, StateOf<Handling>(*engine).leftBorderX());
    EXPECT_FLOAT_EQ(candle->position().y, StateOf<Handling>(*engine).topBorderY());
    c->OnDrag(At({8, -4.6f, 0}));
    EXPECT_NEAR(candle->position().x, 8 + grab.x, 1e-3) << "free to the right";
    EXPECT_NEAR(candle->position().y, -4.6f + grab.y, 1e-3) << "and downwards";

    c->OnEndDrag({});
    EXPECT_TRUE(c->movingBack || c->RunningCoroutines() > 0);
    engine->RunFor(0.5);
    EXPECT_EQ(candle->position(), c->startPosition);
    EXPECT_EQ(candle->GetComponent<SpriteRenderer>()->sortingLayerName, "Default");
    EXPECT_FALSE(c->movingBack);
    EXPECT_FALSE(Find("GLOW")->GetComponent<Glow>()->activeItem);

    // Open again: the next drag takes it.
    DragTo(candle, Anchor("E8")->position());
    engine->RunFor(0.6);
    EXPECT_EQ(candle->parent(), Anchor("E8"));
}

// The two coffee cups of room 4 belong on E14 and E15 and fit either.
TEST_F(ItemDrag, InterchangeablePairFillsWhicheverAnchorIsDroppedOnFirst) {
    Play(4);
    GameObject* e14 = Anchor("E14");
    GameObject* e15 = Anchor("E15");
    GameObject *first = nullptr, *second = nullptr;  // belongs on E14 / on E15
    for (GameObject* o : engine->AllObjects(false))
        if (Item* it = o->GetComponent<Item>(); it && it->enabled() && o->name() == "CoffeeCup")
            (it->endPosition.Get() == e14 ? first : second) = o;
    ASSERT_TRUE(first && second);
    ASSERT_GT(Distance(e14->position(), e15->position()), 1.13f) << "the anchors must be told apart";

    Hush();
    DragTo(first, e15->position());
    EXPECT_FALSE(Sounding(&SoundManager::error)) << "an alternative that accepts is no mistake";
    engine->RunFor(0.6);
    EXPECT_EQ(first->parent(), e15);
    EXPECT_EQ(first->GetComponent<Item>()->endPosition.Get(), e15);
    EXPECT_EQ(first->GetComponent<Item>()->selectedAltPrefabName, "CoffeeCup");

    DragTo(second, e15->position());
    EXPECT_TRUE(Sounding(&SoundManager::error)) << "its own anchor is taken";
    engine->RunFor(0.6);
    EXPECT_NE(second->parent(), e15);
    EXPECT_FALSE(second->GetComponent<Item>()->taskCompleted);

    DragTo(second, e14->position());
    engine->RunFor(0.6);
    EXPECT_EQ(second->parent(), e14);
    EXPECT_EQ(tasks->reports(), 2);
}

// A tidy-form item dropped on an alternative anchor takes that anchor's
// template instead of its own "_B" (the salt is given a second place here).
TEST_F(ItemDrag, AlternativeAnchorChoosesItsOwnReplacement) {
    Play(3);
    GameObject* salt = Find("Salt_A");
    Item* s = salt->GetComponent<Item>();
    GameObject* e2 = Anchor("E2");
    ASSERT_GT(Distance(e2->position(), s->endPosition->position()), 1.13f);
    s->alternativeEndPositions = {e2->handle()};
    s->alternativePrefabsName = {"Heart_B"};
    s->endScaleFactor = 0.5f;
    const Vec3 scale = salt->localScale();

    DragTo(salt, e2->position());
    engine->RunFor(0.6);
    EXPECT_EQ(Find("Salt_A"), nullptr);
    GameObject* placed = e2->Find("Heart_B");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->localScale(), scale * 0.5f);
    EXPECT_FALSE(placed->GetComponent<Item>()->enabled());
    EXPECT_EQ(Anchor("E10")->childCount(), 0u);
    EXPECT_EQ(tasks->reports(), 1);
}

TEST_F(ItemDrag, HolderThatIsGoneRefusesEvenOnTheItemsOwnAnchor) {
    Play(3);
    engine->Destroy(Find("BreadBoxLid_A"));
    engine->StepFixed();
    GameObject* bread = Find("Bread");
    const Vec3 home = bread->position();

    DragTo(bread, Anchor("E5")->position());
    EXPECT_TRUE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_NEAR(Distance(bread->position(), home), 0, 1e-5);
    EXPECT_EQ(Anchor("E5")->childCount(), 0u);
    EXPECT_EQ(tasks->reports(), 0);
}

TEST_F(ItemDrag, RubbishGoesOnlyIntoTheTrashAndIsThrownOnce) {
    Play(3);
    GameObject* apple = Anchor("A7")->Find("AppleBad");
    ASSERT_NE(apple, nullptr);
    Item* a = apple->GetComponent<Item>();
    GameObject* trash = Find("Trash");

    DragTo(apple, {0, -1, 0});
    EXPECT_TRUE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_EQ(apple->position(), a->startPosition);

    DragTo(apple, trash->position());
    EXPECT_TRUE(a->taskCompleted);
    // Picked up again while it fades: refused, and it counts once.
    a->OnBeginDrag(At(apple->position()));
    EXPECT_FALSE(a->dragging);
    a->OnEndDrag(At(trash->position()));
    engine->RunFor(0.15);
    EXPECT_EQ(tasks->reports(), 0);
    engine->RunFor(0.1);
    EXPECT_EQ(tasks->reports(), 1) << "a fade of 0.2 s";
    Handle<GameObject> gone(apple);
    engine->RunFor(0.6);
    EXPECT_FALSE(gone);
    EXPECT_EQ(tasks->reports(), 1);
}

TEST_F(ItemDrag, OnlyMovingKindsMoveButEveryAcceptedDragClicks) {
    Play(1);
    GameObject* pic = Find("Picture1");
    const Vec3 at = pic->position();
    Hush();
    pic->GetComponent<Item>()->OnBeginDrag(At(at));
    EXPECT_TRUE(Sounding(&SoundManager::toolClick));
    DragTo(pic, {0, 0, 0});
    EXPECT_EQ(pic->position(), at);
    EXPECT_FALSE(pic->GetComponent<Item>()->dragging);
    EXPECT_FALSE(pic->GetComponent<Item>()->rotated);
}

TEST_F(ItemDrag, TimeRunningOutSendsTheHeldItemHomeWithoutTheErrorSound) {
    Play(1);
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    GameObject* e8 = Anchor("E8");
    c->OnBeginDrag(At(candle->position()));
    c->OnDrag(At(e8->position()));
    StateOf<Countdown>(*engine).RunOut();
    Hush();
    engine->StepFixed();
    EXPECT_FALSE(c->dragging);
    c->OnEndDrag(At(e8->position()));  // the finger lifts over the anchor: ignored
    EXPECT_FALSE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_EQ(candle->position(), c->startPosition);
    EXPECT_EQ(e8->childCount(), 0u);
    EXPECT_EQ(tasks->reports(), 0);
}

TEST_F(ItemDrag, TutorialTakesOnlyTheLessonItemAndItsPlacementMovesOn) {
    Play(1);
    Tutorial* tut = Find("Main Camera")->GetComponent<Tutorial>();
    GameObject* lesson = engine->CreateObject("F3Start");
    tut->dragLessonStart = lesson->handle();
    TutorialStateForTests::Attach(StateOf<TutorialState>(*engine), Handle<Tutorial>(tut));
    StateOf<TutorialState>(*engine).SetDue(true);
    StateOf<PlayerProgress>(*engine).ForgetTutorialShown();
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::dragTurn);
    GameObject* candle = Find("Candle");
    GameObject* rocket = Find("Rocket");
    engine->CreateObject("Candle")->SetParent(lesson, false);

    rocket->GetComponent<Item>()->OnBeginDrag(At(rocket->position()));
    EXPECT_FALSE(rocket->GetComponent<Item>()->dragging) << "not the lesson's item";

    Handle<GameObject> extra(engine->CreateObject("Other"));
    extra->SetParent(lesson, false);
    candle->GetComponent<Item>()->OnBeginDrag(At(candle->position()));
    EXPECT_FALSE(candle->GetComponent<Item>()->dragging) << "the lesson needs exactly one item";
    engine->Destroy(extra.Get());
    engine->StepFixed();

    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::dragDemo);
    candle->GetComponent<Item>()->OnBeginDrag(At(candle->position()));
    EXPECT_FALSE(candle->GetComponent<Item>()->dragging) << "the pointer is still showing the way";

    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::dragTurn);
    DragTo(candle, Anchor("E8")->position());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::dragDone);
    engine->RunFor(0.6);
    EXPECT_EQ(candle->parent(), Anchor("E8"));
}

}  // namespace
}  // namespace tidy::test
