// Tap-to-place in the real rooms, by taps on the screen: a tap lifts an
// item with its glow, the next tap is a drop at that point (accepted onto a
// free anchor or into the trash, refused and flown back elsewhere), a tap on
// the lifted item puts it back, and with the option off a tap lifts nothing.

#include <gtest/gtest.h>

#include "fixtures/items/item_play.h"
#include "room/Glow.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "tidy/sprite.h"

namespace tidy::test {
namespace {

struct TapToPlace : ItemPlay {
    void PlayTapping(int n) {
        Play(n);
        ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::tapToPlace, true));  // as the settings row does
    }
    void TapAt(Vec2 p) {
        engine->input().InjectPress(p);
        engine->StepFixed();
        engine->input().InjectRelease(p);
        engine->StepFixed();
    }
    void TapAt(Vec3 world) { TapAt(Screen(world)); }
    Vec3 ScreenToWorldAt(Vec2 p) { return Camera::Main(*engine)->ScreenToWorldPoint({p.x, p.y, 100}); }
    GameObject* Glowing() { return Find("GLOW")->GetComponent<Glow>()->activeItem.Get(); }
    bool Lifted(GameObject* item) { return item->GetComponent<SpriteRenderer>()->sortingLayerName == "MOVE"; }
    // A spot of room 1's floor, away from the candle's anchor and the buttons.
    Vec2 Floor() { return {960, 760}; }
};

TEST_F(TapToPlace, ATapLiftsTheItemAndATapByItsAnchorPlacesIt) {
    PlayTapping(1);
    GameObject* candle = Find("Candle");
    GameObject* e8 = Anchor("E8");
    Hush();
    Tap(candle);
    EXPECT_TRUE(Sounding(&SoundManager::toolClick));
    EXPECT_TRUE(Lifted(candle));
    EXPECT_EQ(Glowing(), candle);
    EXPECT_EQ(candle->position(), candle->GetComponent<Item>()->startPosition) << "lifted where it lies";
    engine->RunFor(0.5);
    EXPECT_TRUE(Lifted(candle)) << "it waits for the next tap";

    Hush();
    TapAt(e8->position() + Vec3{0.3f, -0.2f, 0});
    EXPECT_FALSE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_EQ(candle->parent(), e8);
    EXPECT_EQ(tasks->reports(), 1);
    EXPECT_EQ(Glowing(), nullptr);
}

TEST_F(TapToPlace, ATapElsewhereIsARefusedDropAndTheItemFliesBack) {
    PlayTapping(1);
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    const Vec3 floor = ScreenToWorldAt(Floor());
    ASSERT_GT(Distance(floor, Anchor("E8")->position()), c->snapItemOffset);
    Tap(candle);
    Hush();
    TapAt(Floor());
    EXPECT_TRUE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_NEAR(Distance(candle->position(), c->startPosition), 0, 1e-5);
    EXPECT_FALSE(Lifted(candle));
    EXPECT_FALSE(c->taskCompleted);
    EXPECT_EQ(tasks->reports(), 0);
    Tap(candle);  // open again: a new lift
    EXPECT_TRUE(Lifted(candle));
}

TEST_F(TapToPlace, TappingTheLiftedItemAgainPutsItBackQuietly) {
    PlayTapping(1);
    GameObject* candle = Find("Candle");
    Tap(candle);
    Hush();
    Tap(candle);
    EXPECT_FALSE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_FALSE(Lifted(candle));
    EXPECT_EQ(Glowing(), nullptr);
    TapAt(Anchor("E8")->position());  // nothing is held any more
    engine->RunFor(0.6);
    EXPECT_NE(candle->parent(), Anchor("E8"));
    EXPECT_EQ(tasks->reports(), 0);
}

TEST_F(TapToPlace, RubbishTappedIntoTheTrashIsThrownAway) {
    PlayTapping(3);
    GameObject* apple = Anchor("A7")->Find("AppleBad");
    ASSERT_NE(apple, nullptr);
    Tap(apple);
    TapAt(Find("Trash")->position());
    EXPECT_TRUE(apple->GetComponent<Item>()->taskCompleted);
    engine->RunFor(0.3);
    EXPECT_EQ(tasks->reports(), 1);
}

TEST_F(TapToPlace, WhileAnItemIsLiftedAnotherItemsTapIsOnlyWhereItGoes) {
    PlayTapping(1);
    GameObject* candle = Find("Candle");
    Item* picture = nullptr;
    for (Item* i : engine->FindObjectsOfType<Item>())
        if (i->itemActionType == ItemActionType::rotate && !i->taskCompleted) picture = i;
    ASSERT_NE(picture, nullptr);
    Tap(candle);
    Tap(&picture->gameObject());
    engine->RunFor(0.6);
    EXPECT_FALSE(picture->rotated) << "the tap placed the candle rather than straightening the picture";
    EXPECT_EQ(tasks->reports(), 0);
    EXPECT_NEAR(Distance(candle->position(), candle->GetComponent<Item>()->startPosition), 0, 1e-5);
}

TEST_F(TapToPlace, OffATapLiftsNothing) {
    Play(1);
    GameObject* candle = Find("Candle");
    Tap(candle);
    EXPECT_FALSE(Lifted(candle));
    EXPECT_EQ(Glowing(), nullptr);
    TapAt(Anchor("E8")->position());
    engine->RunFor(0.6);
    EXPECT_EQ(tasks->reports(), 0);
}

}  // namespace
}  // namespace tidy::test
