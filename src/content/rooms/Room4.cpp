// Room 4, the living room: 35 tasks. Crooked lamps, pictures and ornaments are
// straightened with a tap; the pairs of cacti and coffee cups fit either of
// their two places.
#include "content/ItemsData.h"

namespace tidy {

// Adds the room's records grouped mostly by action: cleaning, turning in place, moves with and
// without a change of sprite, and rubbish last. There are no holders here, so the only links
// between records are the two interchangeable pairs, whose end anchors mirror each other. Each
// anchor from E1 to E16 is the main end place of one record. Keys such as Cobweb*1 also occur in
// other rooms with other values, so a key identifies a task only together with its room.
void AddRoom4Records(ItemTable& t) {
    using A = ItemActionType;
    // No SCALE is given, so this cobweb takes the struct's default while Cobweb*2 sets its own; a
    // change to that default would show here, and likewise on Curtain_A, the cacti and the coffee
    // cups.
    t.Add("Cobweb*1", {.ACTION = A::clean, .START_POS_ANCHORS = "A1", .START_ROT = 30, .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A2", .START_ROT = -20, .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .START_ROT = 45, .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A4", .START_ROT = -100, .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A5", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A6", .START_ROT = 180, .TOOL = ToolType::brush});
    // A rotate record has no END_POS_ANCHOR, as the item stays at its start anchor and only its
    // angle changes. Here the end angle is 8 and the start angle is the default.
    t.Add("Picture1", {.ACTION = A::rotate, .SCALE = {30, 32}, .START_POS_ANCHORS = "A7", .END_ROT = 8});
    t.Add("Picture2", {.ACTION = A::rotate, .SCALE = {30, 32}, .START_POS_ANCHORS = "A8", .END_ROT = -8});
    // The digits belong to the names and need not run on: there is a Lamp1 and a Lamp3 but no
    // Lamp2 in this room.
    t.Add("Lamp1", {.ACTION = A::rotate, .SCALE = {36, 36}, .START_POS_ANCHORS = "A9", .END_ROT = -33});
    t.Add("Lamp3", {.ACTION = A::rotate, .SCALE = {36, 36}, .START_POS_ANCHORS = "A10", .END_ROT = -20});
    // Sets both angles: from 5 to -2 is a turn of 7 degrees that passes through zero.
    t.Add("Chandelier", {.ACTION = A::rotate, .SCALE = {36, 36}, .START_POS_ANCHORS = "A11", .START_ROT = 5, .END_ROT = -2});
    // The same pattern with a wider swing, from -15 to 10, which makes 25 degrees.
    t.Add("Crown", {.ACTION = A::rotate, .SCALE = {36, 36}, .START_POS_ANCHORS = "A12", .START_ROT = -15, .END_ROT = 10});
    t.Add("VaseAndFlowers", {.ACTION = A::rotate, .SCALE = {30, 30}, .START_POS_ANCHORS = "A13", .END_ROT = 18});
    t.Add("Blanket_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A14"});
    t.Add("BookBlue_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {30, 30}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A15"});
    t.Add("BookPink_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {30, 30}, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A16"});
    t.Add("Doily_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {28, 28}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A18"});
    t.Add("Flowers_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A19"});
    t.Add("WheelScrew_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {28, 28}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A20"});
    t.Add("Cushion_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A21"});
    // This sprite changes without a drag, yet it has an end anchor of its own, E4, beside the
    // start at A17. E4 is the number skipped between BookPink_A and Doily_A.
    t.Add("Curtain_A", {.ACTION = A::changeSprite, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A17"});
    // Cactus*1 has E9 with E10 as its second place, and Cactus*2 has them the other way round.
    // Both leave SCALE at the default, so swapping them makes no difference in size.
    t.Add("Cactus*1", {.ACTION = A::move, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A22", .END_POS_ANCHOR2 = "E10", .PREFAB2 = "Cactus"});
    t.Add("Cactus*2", {.ACTION = A::move, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A23", .END_POS_ANCHOR2 = "E9", .PREFAB2 = "Cactus"});
    t.Add("CandleBlue", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A24"});
    t.Add("CandleWhite", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A25"});
    t.Add("TeddyBear", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E13", .START_POS_ANCHORS = "A26"});
    // Works like the cactus pair, with E14 and E15. Each cup also lists two start anchors, and the
    // four names A27, A40, A28 and A36 are all different, so the cups share no start.
    t.Add("CoffeeCup*1", {.ACTION = A::move, .END_POS_ANCHOR = "E14", .START_POS_ANCHORS = "A27;A40", .END_POS_ANCHOR2 = "E15", .PREFAB2 = "CoffeeCup"});
    t.Add("CoffeeCup*2", {.ACTION = A::move, .END_POS_ANCHOR = "E15", .START_POS_ANCHORS = "A28;A36", .END_POS_ANCHOR2 = "E14", .PREFAB2 = "CoffeeCup"});
    t.Add("Kitty", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E16", .START_POS_ANCHORS = "A29"});
    t.Add("AppleBad*1", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A30", .START_ROT = 20});
    t.Add("AppleBad*2", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A31", .START_ROT = -35});
    t.Add("Paper", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A32", .START_ROT = 70});
    // The digit before the star is part of the name and the one after it counts the copies: this
    // is copy 1 of CrumpledPaper1.
    t.Add("CrumpledPaper1*1", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A33"});
    t.Add("CrumpledPaper1*2", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A34", .START_ROT = 40});
    t.Add("BananaBad", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A35", .START_ROT = 15});
}

}  // namespace tidy
