// Room 7: hallway. One record per task, in the order the room's tasks
// are listed; anchors live in assets/rooms/Room7/layout.json.
#include "content/ItemsData.h"

namespace tidy {

// Adds 38 records, from cleaning through rubbish and shoes to the clothes. The one group of linked
// records is Drawer with the shorts and four socks, which name each other through ITEMS_LIST and
// ITEM_HOLDER; the holder is added early and its items come last, so the two ends of the link lie
// far apart in the function. There are no interchangeable pairs: each moving item has a single end
// anchor, and E1 to E18 are each used once.
void AddRoom7Records(ItemTable& t) {
    // The nine clean records come in three sets of three, and the tool follows the name: duster
    // for cobwebs, sponge for stains, brush for dirt.
    t.Add("Cobweb*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 40}, .START_POS_ANCHORS = "A1", .START_ROT = 15,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = ItemActionType::clean,
              .SCALE = {38, 38}, .START_POS_ANCHORS = "A2", .START_ROT = 80,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*3", {.ACTION = ItemActionType::clean,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .START_ROT = -30,
              .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = ItemActionType::clean,
              .SCALE = {32, 32}, .START_POS_ANCHORS = "A4", .START_ROT = 60,
              .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A5", .START_ROT = -140,
              .TOOL = ToolType::sponge});
    t.Add("Stain*3", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A6", .START_ROT = 10,
              .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A7", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A8", .START_ROT = 180,
              .TOOL = ToolType::brush});
    // Smaller than the two above, 36 by 28 against 40 by 30, and at the default angle like Dirt*1.
    t.Add("Dirt*3", {.ACTION = ItemActionType::clean,
              .SCALE = {36, 28}, .START_POS_ANCHORS = "A9", .TOOL = ToolType::brush});
    // The counterpart of Door in Room 2: erased, not moved, so it has a start anchor and no end.
    // The five listed names are the keys of the last five records in this function, and a sixth
    // thing for the drawer has to be added in both places.
    t.Add("Drawer", {.ACTION = ItemActionType::eraseSprite,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A10",
              .ITEMS_LIST = "Shorts;Sock1;Sock2;Sock3;Sock4"});
    // Shares its key with a picture in Room 4 but not its values: here it turns from 15 to 0.01,
    // there it ends at 8. Tuning one room leaves the other as it is.
    t.Add("Picture1", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A11", .START_ROT = 15, .END_ROT = 0.01f});
    t.Add("Picture2", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A12", .START_ROT = -10, .END_ROT = 0.01f});
    t.Add("Picture3", {.ACTION = ItemActionType::rotate,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A13", .START_ROT = 20, .END_ROT = 0.01f});
    t.Add("BrokenPlate", {.ACTION = ItemActionType::dispose,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A14", .START_ROT = 25});
    // The three paper balls differ in size as well as angle, 25, 28 and 30, so copies of one name
    // need not look the same.
    t.Add("CrumpledPaper*1", {.ACTION = ItemActionType::dispose,
              .SCALE = {25, 25}, .START_POS_ANCHORS = "A15"});
    t.Add("CrumpledPaper*2", {.ACTION = ItemActionType::dispose,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A16", .START_ROT = 60});
    t.Add("CrumpledPaper*3", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A17", .START_ROT = -40});
    t.Add("AppleBad*1", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A18", .START_ROT = -20});
    t.Add("AppleBad*2", {.ACTION = ItemActionType::dispose,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A19", .START_ROT = 35});
    t.Add("BananaBad", {.ACTION = ItemActionType::dispose,
              .SCALE = {33, 33}, .START_POS_ANCHORS = "A20", .START_ROT = 15});
    // This key is Shoes1, while the others are Shoe2 to Shoe5; any text that refers to it has to
    // use the plural form.
    t.Add("Shoes1", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A21"});
    t.Add("Shoe2", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A22"});
    t.Add("Shoe3", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A23"});
    t.Add("Shoe4", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A24"});
    // Ends at E7, not E5: E5 and E6 belong to Stool_A and Vase_A below.
    t.Add("Shoe5", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A25"});
    // Sets only the end angle, so the stool goes from the default to -90, and from A28 to E5, as
    // its sprite changes.
    t.Add("Stool_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A28",
              .END_ROT = -90.0f});
    // The reverse case of the stool: the tilt is at the start, 90, and the vase ends at 0.01.
    t.Add("Vase_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A29",
              .START_ROT = 90, .END_ROT = 0.01f});
    // Neither this nor the next four records set an angle, so start and end both use the defaults;
    // only anchors and sizes tell them apart.
    t.Add("Knob_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {25, 25}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A26"});
    t.Add("Vest_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A27"});
    t.Add("Sweater_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A30"});
    t.Add("Benka_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A31"});
    t.Add("Jacket_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {40, 40}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A32"});
    // The exception among the clothes that change sprite: it ends at 90 degrees, where the ones
    // above keep the default.
    t.Add("Shirt_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E13", .START_POS_ANCHORS = "A37",
              .END_ROT = 90.0f});
    // Shrinks to a thousandth on its way to E14 and has DESTROY_WITH_I_H set, like the hair things
    // on the mirror door in Room 2. The shorts in that room's washing machine end at 0.701 without
    // that flag, so the two records are not interchangeable.
    t.Add("Shorts", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E14",
              .START_POS_ANCHORS = "A38", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    // Each sock has one end anchor, E15 to E18, and no second one, so unlike the tea cups of Room
    // 6 they list no place in common.
    t.Add("Sock1", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E15",
              .START_POS_ANCHORS = "A39", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Sock2", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E16",
              .START_POS_ANCHORS = "A40", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Sock3", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E17",
              .START_POS_ANCHORS = "A41", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    // Last item of Drawer. Its name closes the ITEMS_LIST above, and removing the record means
    // removing the name there too.
    t.Add("Sock4", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E18",
              .START_POS_ANCHORS = "A42", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
}

}  // namespace tidy
