// Room 3, the kitchen: 30 tasks. Clean dishes go into the wall cupboard, whose
// open door is shut over them with a tap; the bread goes into its box, whose
// lid is shut the same way.
#include "content/ItemsData.h"

namespace tidy {

// Registers the room's records in one straight run of Add calls. Two holders, Door_A and
// BreadBoxLid_A, are tied by name to the items that go behind them, and the two cacti are tied to
// each other through their second end anchors; the other records stand alone. Start anchors A1 to
// A30 and end anchors E1 to E17 are each the main anchor of one record, so a new task needs fresh
// numbers.
void AddRoom3Records(ItemTable& t) {
    using A = ItemActionType;
    t.Add("Cobweb*1", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A1", .START_ROT = -40, .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A2", .START_ROT = 40, .TOOL = ToolType::duster});
    t.Add("Dirt*1", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A3", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A4", .START_ROT = 180, .TOOL = ToolType::brush});
    t.Add("Stain*1", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A5", .START_ROT = 30, .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A6", .START_ROT = -80, .TOOL = ToolType::sponge});
    // Takes A8 while the next record takes A7: anchor numbers do not follow the record order, so
    // search the whole function before calling a number free.
    t.Add("Stain*3", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A8", .START_ROT = 150, .TOOL = ToolType::sponge});
    // The dispose records give a start and no END_POS_ANCHOR, as they have no place of their own
    // in the tidy room.
    t.Add("AppleBad*1", {.ACTION = A::dispose, .SCALE = {42, 42}, .START_POS_ANCHORS = "A7"});
    t.Add("AppleBad*2", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A9", .START_ROT = 15});
    t.Add("CrumpledPaper*1", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A10"});
    t.Add("CrumpledPaper*2", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A12", .START_ROT = 60});
    t.Add("BrokenPlate", {.ACTION = A::dispose, .SCALE = {42, 42}, .START_POS_ANCHORS = "A11"});
    t.Add("BananaBad", {.ACTION = A::dispose, .SCALE = {35, 35}, .START_POS_ANCHORS = "A16", .START_ROT = -20});
    // A plain move keeps its name, so Door_A lists this item as Cup, exactly like the key here.
    t.Add("Cup", {.ACTION = A::move, .SCALE = {36, 36}, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A13",
                  .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    // PREFAB2 holds the name without the star and number, which only tell copies apart. Cactus*1
    // belongs at E2 but also names E3, the main place of Cactus*2.
    t.Add("Cactus*1", {.ACTION = A::move, .SCALE = {36, 36}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A14",
                       .END_POS_ANCHOR2 = "E3", .PREFAB2 = "Cactus"});
    // The mirror of the record above: E3 first, E2 second. If either main anchor changes, the
    // other record's END_POS_ANCHOR2 must change with it.
    t.Add("Cactus*2", {.ACTION = A::move, .SCALE = {36, 36}, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A15",
                       .END_POS_ANCHOR2 = "E2", .PREFAB2 = "Cactus"});
    t.Add("Vinegar", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A17"});
    // The only item of its holder, so the list of BreadBoxLid_A is this single name without a
    // semicolon.
    t.Add("Bread", {.ACTION = A::move, .SCALE = {42, 42}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A18",
                    .ITEM_HOLDER = "BreadBoxLid_A", .DESTROY_WITH_I_H = true});
    // The list says Cup2_B and Plate_B although the records are keyed Cup2_A and Plate_A: those
    // two change sprite on their move, and the door lists them under the changed names. Writing
    // the _A names here would break that pattern.
    t.Add("Door_A", {.ACTION = A::changeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A19", .START_ROT = 90,
                     .END_ROT = 0.01f, .ITEMS_LIST = "Cup;Cup2_B;Plate_B"});
    t.Add("BreadBoxLid_A", {.ACTION = A::changeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A20",
                            .ITEMS_LIST = "Bread"});
    // Turns from 90 to -1, that is 91 degrees, and so ends tilted by one degree. It is also the
    // only item behind Door_A with a start angle.
    t.Add("Cup2_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A21", .START_ROT = 90,
                     .END_ROT = -1, .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Plate_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A22",
                      .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    // Without START_ROT and END_ROT both angles are the struct's defaults, unlike Spoon_A below,
    // which sets both.
    t.Add("Salt_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A23"});
    t.Add("Heart_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A24"});
    t.Add("CuttingBoard_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A25"});
    t.Add("Fork_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E13", .START_POS_ANCHORS = "A26"});
    // Goes from 25 to 0.01, so the turn is practically the whole 25 degrees; Glowe_A does the same
    // from the other side, starting at -25.
    t.Add("Spoon_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {42, 42}, .END_POS_ANCHOR = "E14", .START_POS_ANCHORS = "A28", .START_ROT = 25,
                      .END_ROT = 0.01f});
    t.Add("Knife_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E15", .START_POS_ANCHORS = "A27"});
    t.Add("Glowe_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E16", .START_POS_ANCHORS = "A30", .START_ROT = -25,
                      .END_ROT = 0.01f});
    t.Add("TeaTowel_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E17", .START_POS_ANCHORS = "A29"});
}

}  // namespace tidy
