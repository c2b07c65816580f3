// Room 2, the bathroom: 27 tasks. The hair things go onto the open door of the
// mirror cabinet, which is then cleared away; the clothes go into the washing
// machine, whose door shuts over them with a tap.
#include "content/ItemsData.h"

namespace tidy {

// Fills the table with one Add call per task; nothing is read back or changed here. Records refer
// to each other by name inside strings: a holder lists its items in ITEMS_LIST, and each item
// names that holder in ITEM_HOLDER, so both ends have to be edited together. Since the link points
// both ways, one of the two records is always added before its partner exists. Each anchor from E1
// to E20 is the end place of exactly one record, and no start anchor is used twice.
void AddRoom2Records(ItemTable& t) {
    using A = ItemActionType;
    // The named fields have to follow the order in which the struct declares them, a C++20 rule,
    // or the record does not compile. Fields left out take their defaults. TOOL is set on the
    // clean records alone.
    t.Add("Cobweb*1", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A1", .START_ROT = -40, .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = A::clean, .SCALE = {40, 40}, .START_POS_ANCHORS = "A2", .START_ROT = 40, .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .START_ROT = 60, .TOOL = ToolType::sponge});
    t.Add("Stain*2", {.ACTION = A::clean, .SCALE = {35, 35}, .START_POS_ANCHORS = "A4", .START_ROT = -120, .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A5", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = A::clean, .SCALE = {40, 30}, .START_POS_ANCHORS = "A6", .START_ROT = 180, .TOOL = ToolType::brush});
    // These five names must match the keys of the next five records letter for letter; they are
    // plain text, so the compiler cannot catch a slip.
    t.Add("Door", {.ACTION = A::eraseSprite, .SCALE = {36, 35}, .START_POS_ANCHORS = "A10",
                   .ITEMS_LIST = "HairCurlers;HairBrushRound;HairGel;HairDryer;HairBrushFlat"});
    // The end factor is a thousandth, practically out of sight yet not zero. The same value is on
    // all five things that go onto Door.
    t.Add("HairCurlers", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A22;A36",
                          .ITEM_HOLDER = "Door", .DESTROY_WITH_I_H = true});
    // A start field can hold several anchors, split by a semicolon just as ITEMS_LIST is; no other
    // record in this room uses A23 or A35.
    t.Add("HairBrushRound", {.ACTION = A::move, .SCALE = {35, 35}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E13", .START_POS_ANCHORS = "A23;A35",
                             .ITEM_HOLDER = "Door", .DESTROY_WITH_I_H = true});
    t.Add("HairGel", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E15", .START_POS_ANCHORS = "A25", .START_ROT = 90,
                      .ITEM_HOLDER = "Door", .DESTROY_WITH_I_H = true});
    t.Add("HairDryer", {.ACTION = A::move, .SCALE = {30, 30}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E16", .START_POS_ANCHORS = "A26;A37",
                        .ITEM_HOLDER = "Door", .DESTROY_WITH_I_H = true});
    t.Add("HairBrushFlat", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.001f, .END_POS_ANCHOR = "E17", .START_POS_ANCHORS = "A27", .START_ROT = 90,
                            .ITEM_HOLDER = "Door", .DESTROY_WITH_I_H = true});
    // The start and the end differ in both place and angle, A34 against E11 with 90 degrees, so
    // moving the machine means moving both anchors.
    t.Add("DoorWashingMachine_A", {.ACTION = A::changeSprite, .SCALE = {40, 40}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A34", .END_ROT = 90,
                                   .ITEMS_LIST = "Shorts;Sweater;Benkica;Sock1;Sock2"});
    // The laundry ends at about seven tenths of its size instead of vanishing like the hair
    // things, and DESTROY_WITH_I_H is left at its default for all five pieces.
    t.Add("Shorts", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.701f, .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A11",
                     .ITEM_HOLDER = "DoorWashingMachine_A"});
    t.Add("Sweater", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.701f, .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A12",
                      .ITEM_HOLDER = "DoorWashingMachine_A"});
    t.Add("Benkica", {.ACTION = A::move, .SCALE = {40, 40}, .END_SCALE_FACTOR = 0.701f, .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A13",
                      .ITEM_HOLDER = "DoorWashingMachine_A"});
    t.Add("Sock1", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.701f, .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A14",
                    .ITEM_HOLDER = "DoorWashingMachine_A"});
    t.Add("Sock2", {.ACTION = A::move, .SCALE = {36, 36}, .END_SCALE_FACTOR = 0.701f, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A15",
                    .ITEM_HOLDER = "DoorWashingMachine_A"});
    // Neither apple has an END_POS_ANCHOR2, so Apple1 is given E6 alone and Apple2 E7 alone;
    // compare the interchangeable cacti of Room 3.
    t.Add("Apple1", {.ACTION = A::move, .SCALE = {30, 30}, .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A7"});
    t.Add("Apple2", {.ACTION = A::move, .SCALE = {30, 30}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A8"});
    t.Add("ShampooPurple", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A9"});
    t.Add("Sponge", {.ACTION = A::move, .SCALE = {30, 30}, .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A16"});
    t.Add("SoapBotle", {.ACTION = A::move, .SCALE = {35, 35}, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A17"});
    // An END_ROT of 0.01f looks the same as 0 on screen but is a different value; check how
    // END_ROT is read before rounding it.
    t.Add("Towel_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {36, 36}, .END_POS_ANCHOR = "E14", .START_POS_ANCHORS = "A29", .END_ROT = 0.01f});
    t.Add("HeartBottle_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {42, 42}, .END_POS_ANCHOR = "E18", .START_POS_ANCHORS = "A30", .END_ROT = 0.01f});
    t.Add("ToothBrush_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {36, 36}, .END_POS_ANCHOR = "E19", .START_POS_ANCHORS = "A31", .END_ROT = 0.01f});
    // The only one of the four sprite-changing moves with a start angle: it goes from 90 to 0.01,
    // practically a quarter turn.
    t.Add("ToothPaste_A", {.ACTION = A::moveAndChangeSprite, .SCALE = {36, 36}, .END_POS_ANCHOR = "E20", .START_POS_ANCHORS = "A32", .START_ROT = 90,
                           .END_ROT = 0.01f});
}

}  // namespace tidy
