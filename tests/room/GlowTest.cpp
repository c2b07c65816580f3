// The room's glow: off with nothing to show, follows the item it is given,
// goes off when that item is destroyed without a release.

#include <gtest/gtest.h>

#include "fixtures/items/item_play.h"
#include "room/Glow.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

using GlowPlay = ItemPlay;

TEST_F(GlowPlay, FollowsItsItemAndGoesOffWhenThereIsNone) {
    Play(1);
    GameObject* glowObj = Find("GLOW");
    Glow* glow = glowObj->GetComponent<Glow>();
    Image* img = glowObj->GetComponent<Image>();
    engine->StepFixed();
    EXPECT_FALSE(img->enabled());

    // A dragged candle takes the glow along to where the frame left it.
    GameObject* candle = Find("Candle");
    Item* c = candle->GetComponent<Item>();
    c->OnBeginDrag(At(candle->position()));
    c->OnDrag(At({2, -1, 0}));
    engine->StepFixed();
    EXPECT_TRUE(img->enabled());
    EXPECT_NEAR(Distance2D(glowObj->position(), candle->position()), 0, 1e-4);

    // A second item takes it over; any release clears it.
    GameObject* rocket = Find("Rocket");
    rocket->GetComponent<Item>()->SetGlow();
    engine->StepFixed();
    EXPECT_NEAR(Distance2D(glowObj->position(), rocket->position()), 0, 1e-4);
    c->ReleaseGlow();
    engine->StepFixed();
    EXPECT_FALSE(img->enabled());

    // An item destroyed while shown leaves the glow idle.
    glow->activeItem = rocket->handle();
    engine->StepFixed();
    ASSERT_TRUE(img->enabled());
    engine->Destroy(rocket);
    engine->StepFixed();
    engine->StepFixed();
    EXPECT_FALSE(img->enabled());
}

}  // namespace
}  // namespace tidy::test
