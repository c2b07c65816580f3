// Room 6: playroom. One record per task, in the order the room's tasks
// are listed; anchors live in assets/rooms/Room6/layout.json.
#include "content/ItemsData.h"

namespace tidy {

// Adds 39 records, many of them linked by name. Seven toys point at ToyChestLid_A through
// ITEM_HOLDER, and the lid lists the same seven; the flower pots, Lego pieces and tea cups form
// pairs in which each record names the other's prefab and end anchor. A rename or a moved anchor
// therefore has to be carried through to the partner record, since the compiler sees only strings.
// Each anchor from E1 to E21 is the main end place of one record.
void AddRoom6Records(ItemTable& t) {
    t.Add("Cobweb*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 40}, .START_POS_ANCHORS = "A1", .START_ROT = -20,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = ItemActionType::clean,
              .SCALE = {38, 38}, .START_POS_ANCHORS = "A2", .START_ROT = 70,
              .TOOL = ToolType::duster});
    // Sets no START_ROT, so it hangs at the default angle, while the two cobwebs above are turned
    // by -20 and 70.
    t.Add("Cobweb*3", {.ACTION = ItemActionType::clean,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = ItemActionType::clean,
              .SCALE = {32, 32}, .START_POS_ANCHORS = "A4", .START_ROT = 40,
              .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A5", .START_ROT = -100,
              .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A6", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = ItemActionType::clean,
              .SCALE = {38, 28}, .START_POS_ANCHORS = "A7", .START_ROT = 180,
              .TOOL = ToolType::brush});
    // Both apples are one prefab name with a copy number, but size and angle are set per copy: 30
    // at 20 degrees here, 28 at -30 below.
    t.Add("Apple*1", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A8", .START_ROT = 20});
    t.Add("Apple*2", {.ACTION = ItemActionType::dispose,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A9", .START_ROT = -30});
    t.Add("Banana", {.ACTION = ItemActionType::dispose,
              .SCALE = {33, 33}, .START_POS_ANCHORS = "A10", .START_ROT = -25});
    t.Add("CrumpledPaper*1", {.ACTION = ItemActionType::dispose,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A11"});
    t.Add("CrumpledPaper*2", {.ACTION = ItemActionType::dispose,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A12", .START_ROT = 90});
    t.Add("BrokenPlate", {.ACTION = ItemActionType::dispose,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A13", .START_ROT = 15});
    // In this room the tilt is in START_ROT and the five rotate records all end at 0.01: Poster
    // turns from -13, so by 13 degrees. Clock in Room 5 has it the other way, with END_ROT alone.
    t.Add("Poster", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A16", .START_ROT = -13, .END_ROT = 0.01f});
    t.Add("MushrumShade", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A17", .START_ROT = -20, .END_ROT = 0.01f});
    t.Add("O", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A18", .START_ROT = 70, .END_ROT = 0.01f});
    t.Add("Note", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A19", .START_ROT = 15, .END_ROT = 0.01f});
    t.Add("Painting", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A20", .START_ROT = 13, .END_ROT = 0.01f});
    // Start and end angle are both 90, so the pot is carried to E1 without being turned. Changing
    // just one of them would add a quarter turn or so to the move.
    t.Add("TeaPot", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A21;A22",
              .START_ROT = 90, .END_ROT = 90.0f});
    t.Add("LavaLamp", {.ACTION = ItemActionType::move,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A14"});
    // Here the partners are two different prefabs, so PREFAB2 names FlowerPot2 instead of a shared
    // name as for the cacti in Room 4. E4, the second anchor, is the main one of FlowerPot2.
    t.Add("FlowerPot1", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A24;A25",
              .START_ROT = -90, .END_ROT = -90.0f, .END_POS_ANCHOR2 = "E4",
              .PREFAB2 = "FlowerPot2"});
    // The mirror record: E4 first, E3 second. SCALE and both angles equal those of FlowerPot1, so
    // a swapped pair stands in the same pose.
    t.Add("FlowerPot2", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A26;A27",
              .START_ROT = -90, .END_ROT = -90.0f, .END_POS_ANCHOR2 = "E3",
              .PREFAB2 = "FlowerPot1"});
    // Same scheme with E5 and E6. The partners need not match in their starts: Lego1 lists one
    // anchor, Lego2 two.
    t.Add("Lego1", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A28",
              .END_POS_ANCHOR2 = "E6", .PREFAB2 = "Lego2"});
    t.Add("Lego2", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A29;A30",
              .END_POS_ANCHOR2 = "E5", .PREFAB2 = "Lego1"});
    // Like TeaPot, it holds 90 degrees from start to end, so only its place changes.
    t.Add("Puppy", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A31",
              .START_ROT = 90, .END_ROT = 90.0f});
    t.Add("Kitty", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A15"});
    t.Add("TeddyBear", {.ACTION = ItemActionType::move,
              .SCALE = {36, 36}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A23"});
    // E11 and E12 are shared with TeaCup2 crosswise. E10 is not free, although it is skipped here:
    // LetterBricks below uses it.
    t.Add("TeaCup1", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A36;A37",
              .END_POS_ANCHOR2 = "E12", .PREFAB2 = "TeaCup2"});
    t.Add("TeaCup2", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A38;A39",
              .END_POS_ANCHOR2 = "E11", .PREFAB2 = "TeaCup1"});
    // First of the seven toys for the chest, and the only one without a SCALE, so it starts at the
    // default size. The factor of 0.001 leaves it practically invisible at the end. The holder's
    // record comes after the toys, so its name is not yet in the table at this call.
    t.Add("LetterBricks", {.ACTION = ItemActionType::move,
              .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A34;A35",
              .ITEM_HOLDER = "ToyChestLid_A", .DESTROY_WITH_I_H = true});
    // E13 to E18 go to the six toys from here to Octopuss, one each, so no two toys end on the
    // same spot even though they share a holder.
    t.Add("Ball", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E13",
              .START_POS_ANCHORS = "A40", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    t.Add("RubberDucky", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E14",
              .START_POS_ANCHORS = "A41", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    t.Add("Airplane", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E15",
              .START_POS_ANCHORS = "A42", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    t.Add("Car", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E16",
              .START_POS_ANCHORS = "A43", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    // Starts at 25, like Octopuss, where the other toys that set a SCALE use 35; the end factor is
    // the same for all of them.
    t.Add("Elephant", {.ACTION = ItemActionType::move,
              .SCALE = {25, 25}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E17",
              .START_POS_ANCHORS = "A44", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    // The double s is part of the key and is repeated in the lid's list; correcting it in one
    // place alone would cut the link.
    t.Add("Octopuss", {.ACTION = ItemActionType::move,
              .SCALE = {25, 25}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E18",
              .START_POS_ANCHORS = "A45", .ITEM_HOLDER = "ToyChestLid_A",
              .DESTROY_WITH_I_H = true});
    // The list holds the seven toys in another order than the records: LetterBricks is fourth here
    // but was added first. A new toy needs its name here and ToyChestLid_A in its own record.
    t.Add("ToyChestLid_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E19", .START_POS_ANCHORS = "A46",
              .END_ROT = 0.01f,
              .ITEMS_LIST = "Ball;RubberDucky;Airplane;LetterBricks;Car;Elephant;Octopuss"});
    // Writes a plain 0.0f, where other records in this room use 0.01f for a practically level end;
    // the two values are not identical, so do not swap them blindly.
    t.Add("Book_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E20", .START_POS_ANCHORS = "A47",
              .END_ROT = 0.0f});
    // Ends at 90 while Book_A ends at 0, so the two books come to rest a quarter turn apart.
    t.Add("Book2_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E21", .START_POS_ANCHORS = "A48",
              .END_ROT = 90.0f});
}

}  // namespace tidy
