// Room 8: dressing room. One record per task, in the order the room's tasks
// are listed; anchors live in assets/rooms/Room8/layout.json.
#include "content/ItemsData.h"

namespace tidy {

void AddRoom8Records(ItemTable& t) {
    t.Add("Cobweb*1", {.ACTION = ItemActionType::clean,
              .SCALE = {38, 38}, .START_POS_ANCHORS = "A1", .START_ROT = -15,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = ItemActionType::clean,
              .SCALE = {38, 38}, .START_POS_ANCHORS = "A2", .START_ROT = 75,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*3", {.ACTION = ItemActionType::clean,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A4", .START_ROT = 50,
              .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A5", .START_ROT = -80,
              .TOOL = ToolType::sponge});
    t.Add("Stain*3", {.ACTION = ItemActionType::clean,
              .SCALE = {28, 28}, .START_POS_ANCHORS = "A6", .START_ROT = 170,
              .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A7", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A8", .START_ROT = 180,
              .TOOL = ToolType::brush});
    t.Add("Dirt*3", {.ACTION = ItemActionType::clean,
              .SCALE = {36, 28}, .START_POS_ANCHORS = "A9", .TOOL = ToolType::brush});
    t.Add("Drawer", {.ACTION = ItemActionType::eraseSprite,
              .SCALE = {36, 36}, .START_POS_ANCHORS = "A10",
              .ITEMS_LIST = "Bracelete;Necklace;Tiara"});
    t.Add("Door_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {34, 35}, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A11",
              .END_ROT = 0.01f,
              .ITEMS_LIST = "Comb;Wig2;Wig1;HairStraightener;HairCurlers;HairDryer;HairBrushFlat;HairBrushRound;Powder"});
    t.Add("Perfume_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {55, 55}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A12",
              .END_ROT = 0.01f});
    t.Add("Poster_A", {.ACTION = ItemActionType::changeSprite,
              .SCALE = {21, 22}, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A13",
              .END_ROT = 0.01f});
    t.Add("GreenBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {51, 51}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E4",
              .START_POS_ANCHORS = "A14"});
    t.Add("PinkBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {51, 51}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E5",
              .START_POS_ANCHORS = "A15"});
    t.Add("Shoe_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {36, 36}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A16",
              .START_ROT = -90, .END_ROT = 0.01f});
    t.Add("Brush_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {33, 33}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A17",
              .END_ROT = 0.01f});
    t.Add("Flower_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A18",
              .END_ROT = 0.01f});
    t.Add("EyeShadow_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A19",
              .END_ROT = 0.01f});
    t.Add("Brush2_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {33, 33}, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A20",
              .END_ROT = 0.01f});
    t.Add("Chandelier", {.ACTION = ItemActionType::rotate,
              .SCALE = {40, 40}, .START_POS_ANCHORS = "A21", .START_ROT = 5, .END_ROT = -2.0f});
    t.Add("Lamp", {.ACTION = ItemActionType::rotate,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A22", .END_ROT = 5.0f});
    t.Add("Picture1", {.ACTION = ItemActionType::rotate,
              .SCALE = {25, 25}, .START_POS_ANCHORS = "A23", .END_ROT = -9.0f});
    t.Add("Picture2", {.ACTION = ItemActionType::rotate,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A24", .START_ROT = -18, .END_ROT = -3.0f});
    t.Add("CandlePink", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A25"});
    t.Add("CandleWhite", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A26"});
    t.Add("Powder", {.ACTION = ItemActionType::move,
              .SCALE = {32, 32}, .END_SCALE_FACTOR = 0.8f, .END_POS_ANCHOR = "E13",
              .START_POS_ANCHORS = "A27", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Perfume2", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_POS_ANCHOR = "E14", .START_POS_ANCHORS = "A28"});
    t.Add("HairBrushRound", {.ACTION = ItemActionType::move,
              .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E15",
              .START_POS_ANCHORS = "A29", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("HairBrushFlat", {.ACTION = ItemActionType::move,
              .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E16",
              .START_POS_ANCHORS = "A30", .START_ROT = 90, .ITEM_HOLDER = "Door_A",
              .DESTROY_WITH_I_H = true});
    t.Add("HairDryer", {.ACTION = ItemActionType::move,
              .SCALE = {28, 28}, .END_SCALE_FACTOR = 0.6f, .END_POS_ANCHOR = "E17",
              .START_POS_ANCHORS = "A31", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("HairCurlers", {.ACTION = ItemActionType::move,
              .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E18",
              .START_POS_ANCHORS = "A32", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("HairStraightener", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E19",
              .START_POS_ANCHORS = "A33", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Wig1", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_SCALE_FACTOR = 0.8f, .END_POS_ANCHOR = "E20",
              .START_POS_ANCHORS = "A34", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Wig2", {.ACTION = ItemActionType::move,
              .SCALE = {30, 30}, .END_SCALE_FACTOR = 0.8f, .END_POS_ANCHOR = "E21",
              .START_POS_ANCHORS = "A35", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Comb", {.ACTION = ItemActionType::move,
              .SCALE = {33, 33}, .END_SCALE_FACTOR = 0.8f, .END_POS_ANCHOR = "E22",
              .START_POS_ANCHORS = "A36", .ITEM_HOLDER = "Door_A", .DESTROY_WITH_I_H = true});
    t.Add("Bracelete", {.ACTION = ItemActionType::move,
              .SCALE = {33, 33}, .END_SCALE_FACTOR = 0.45f, .END_POS_ANCHOR = "E23",
              .START_POS_ANCHORS = "A37", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Necklace", {.ACTION = ItemActionType::move,
              .SCALE = {33, 33}, .END_SCALE_FACTOR = 0.45f, .END_POS_ANCHOR = "E24",
              .START_POS_ANCHORS = "A38", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Tiara", {.ACTION = ItemActionType::move,
              .SCALE = {33, 33}, .END_SCALE_FACTOR = 0.45f, .END_POS_ANCHOR = "E25",
              .START_POS_ANCHORS = "A39", .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
}

}  // namespace tidy
