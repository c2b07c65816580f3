// Room 1, the child's bedroom: 24 tasks. The clothes go into the open drawer
// of the dresser, which is cleared away with them once all five are in.
#include "content/ItemsData.h"

namespace tidy {

void AddRoom1Records(ItemTable& t) {
    using A = ItemActionType;
    t.Add("Cobweb*1", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A1;A3", .START_ROT = -45, .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A2;A6", .START_ROT = 30, .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A4;A5", .START_ROT = -170, .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A8", .START_ROT = 20, .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A7;A9", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A12", .TOOL = ToolType::brush});
    t.Add("Pillow_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A18;A34", .END_ROT = 0.01f});
    t.Add("Knob_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A21;A30", .END_ROT = 0.01f});
    t.Add("Blanket_A", {.ACTION = A::changeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A23", .END_ROT = 0.01f});
    t.Add("LampShade_A", {.ACTION = A::changeSprite, .SCALE = {35, 35}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A25", .END_ROT = -90});
    t.Add("Drawer", {.ACTION = A::eraseSprite, .SCALE = {37, 35}, .START_POS_ANCHORS = "A11", .START_ROT = 90, .END_ROT = 90,
                     .ITEMS_LIST = "Benkica;Sweater;Sock2;Sock1;Shorts"});
    t.Add("Candle", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A24", .END_ROT = 0.01f});
    t.Add("Sweater", {.ACTION = A::move, .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.6f, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A17;A32",
                      .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Benkica", {.ACTION = A::move, .SCALE = {39, 39}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A20",
                      .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Sock2", {.ACTION = A::move, .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A26;A35",
                    .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Sock1", {.ACTION = A::move, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A27;A28;A33",
                    .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Shorts", {.ACTION = A::move, .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A19;A31",
                     .ITEM_HOLDER = "Drawer", .DESTROY_WITH_I_H = true});
    t.Add("Picture1", {.ACTION = A::rotate, .START_POS_ANCHORS = "A15", .START_ROT = -25, .END_ROT = 0.01f});
    t.Add("Picture2", {.ACTION = A::rotate, .START_POS_ANCHORS = "A16", .START_ROT = 15, .END_ROT = 0.01f});
    t.Add("Picture3", {.ACTION = A::rotate, .START_POS_ANCHORS = "A14", .START_ROT = -15, .END_ROT = 0.01f});
    t.Add("Rocket", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A29;A36", .START_ROT = 90, .END_ROT = 90});
    t.Add("PalmTree", {.ACTION = A::move, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A10"});
    t.Add("BabyMonitor", {.ACTION = A::move, .SCALE = {38, 38}, .END_POS_ANCHOR = "E13", .START_POS_ANCHORS = "A22"});
    t.Add("PictureFrame", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E15", .START_POS_ANCHORS = "A13", .END_ROT = 0.01f});
}

}  // namespace tidy
