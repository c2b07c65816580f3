// Room 5: study. One record per task, in the order the room's tasks
// are listed; anchors live in assets/rooms/Room5/layout.json.
#include "content/ItemsData.h"

namespace tidy {

// Adds 35 records grouped by action: clean, moveAndChangeSprite, changeSprite, move, dispose,
// rotate and one eraseSprite at the end. The action decides which fields matter: the clean records
// carry a TOOL, the moving and sprite-changing ones an end anchor, the rotate ones an END_ROT
// without an end anchor. No record names a holder or a second place, so each can be edited without
// touching another. Each anchor from E1 to E15 is used once.
void AddRoom5Records(ItemTable& t) {
    // Three copies of one name, told apart by the number after the star; each has its own anchor
    // and angle, and the third is also smaller, 35 against 40.
    t.Add("Cobweb*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 40}, .START_POS_ANCHORS = "A1", .START_ROT = -10,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*2", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 40}, .START_POS_ANCHORS = "A2", .START_ROT = 80,
              .TOOL = ToolType::duster});
    t.Add("Cobweb*3", {.ACTION = ItemActionType::clean,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A3", .START_ROT = -90,
              .TOOL = ToolType::duster});
    t.Add("Stain*1", {.ACTION = ItemActionType::clean,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A4", .START_ROT = 30,
              .TOOL = ToolType::sponge});
    // Jumps from A4 to A13, because A5 to A10 and A12 belong to records further down. The numbers
    // are labels, not a sequence.
    t.Add("Stain*2", {.ACTION = ItemActionType::clean,
              .SCALE = {32, 32}, .START_POS_ANCHORS = "A13", .START_ROT = -120,
              .TOOL = ToolType::sponge});
    t.Add("Stain*3", {.ACTION = ItemActionType::clean,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A14", .START_ROT = 75,
              .TOOL = ToolType::sponge});
    t.Add("Dirt*1", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A15", .TOOL = ToolType::brush});
    t.Add("Dirt*2", {.ACTION = ItemActionType::clean,
              .SCALE = {40, 30}, .START_POS_ANCHORS = "A16", .START_ROT = 180,
              .TOOL = ToolType::brush});
    t.Add("Dirt*3", {.ACTION = ItemActionType::clean,
              .SCALE = {36, 28}, .START_POS_ANCHORS = "A17", .TOOL = ToolType::brush});
    // The end angle is 91, not a round 90, and Pencil_A ends at 85: these are placed by eye
    // against the picture, so keep the odd values.
    t.Add("Scissors_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_POS_ANCHOR = "E1", .START_POS_ANCHORS = "A5", .END_ROT = 91.0f});
    // Two start anchors are listed here and two more for Pencil_A, four different names, so the
    // two items have no start in common.
    t.Add("Pen_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_POS_ANCHOR = "E2", .START_POS_ANCHORS = "A6;A7", .END_ROT = 0.01f});
    t.Add("Pencil_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_POS_ANCHOR = "E3", .START_POS_ANCHORS = "A8;A9", .END_ROT = 85.0f});
    // Starts at 90 and ends at 0.01, practically a quarter turn; the green and blue books make the
    // same turn from -90.
    t.Add("PinkBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_POS_ANCHOR = "E9", .START_POS_ANCHORS = "A22", .START_ROT = 90,
              .END_ROT = 0.01f});
    // The end factor is below 1, so the book gets smaller on its way to E13, to seven tenths. Its
    // start SCALE of 55 is the largest in this room, so change the two values together.
    t.Add("GreenBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .SCALE = {55, 55}, .END_SCALE_FACTOR = 0.7f, .END_POS_ANCHOR = "E13",
              .START_POS_ANCHORS = "A39", .START_ROT = -90, .END_ROT = 0.01f});
    t.Add("BlueBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_SCALE_FACTOR = 0.8f, .END_POS_ANCHOR = "E14", .START_POS_ANCHORS = "A41",
              .START_ROT = -90, .END_ROT = 0.01f});
    // The one book that grows: 1.2 adds a fifth, where the green and blue ones shrink to 0.7 and
    // 0.8. It sets no START_ROT, so it begins at the default angle.
    t.Add("BrownBook_A", {.ACTION = ItemActionType::moveAndChangeSprite,
              .END_SCALE_FACTOR = 1.2f, .END_POS_ANCHOR = "E15", .START_POS_ANCHORS = "A42",
              .END_ROT = 0.01f});
    // A changeSprite record can turn the picture as well: this one ends at 42 degrees, at E4
    // instead of A10.
    t.Add("LampSpring_A", {.ACTION = ItemActionType::changeSprite,
              .END_POS_ANCHOR = "E4", .START_POS_ANCHORS = "A10", .END_ROT = 42.0f});
    // Goes from 90 to 0.01, so the vase that lies on its side ends upright, and at a separate
    // anchor, E6.
    t.Add("Vase_A", {.ACTION = ItemActionType::changeSprite,
              .END_POS_ANCHOR = "E6", .START_POS_ANCHORS = "A12", .START_ROT = 90,
              .END_ROT = 0.01f});
    // The six plain moves from here to CoffeeCup set no angles and no end factor, so only the
    // place differs from record to record, apart from SCALE.
    t.Add("Box", {.ACTION = ItemActionType::move,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E5", .START_POS_ANCHORS = "A18"});
    t.Add("Quill", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E7", .START_POS_ANCHORS = "A19"});
    t.Add("PinkCandle", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E8", .START_POS_ANCHORS = "A20"});
    t.Add("PalmTree", {.ACTION = ItemActionType::move,
              .SCALE = {38, 38}, .END_POS_ANCHOR = "E10", .START_POS_ANCHORS = "A21"});
    t.Add("BlueCandle", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E11", .START_POS_ANCHORS = "A23"});
    t.Add("CoffeeCup", {.ACTION = ItemActionType::move,
              .SCALE = {35, 35}, .END_POS_ANCHOR = "E12", .START_POS_ANCHORS = "A24"});
    // Rubbish needs only a start: the angle merely sets how it lies, and no end anchor is given.
    t.Add("Paper", {.ACTION = ItemActionType::dispose,
              .SCALE = {25, 25}, .START_POS_ANCHORS = "A27", .START_ROT = 12});
    t.Add("BrokenPlate", {.ACTION = ItemActionType::dispose,
              .SCALE = {38, 38}, .START_POS_ANCHORS = "A28", .START_ROT = -20});
    t.Add("CrumpledPaper1*1", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A29"});
    t.Add("CrumpledPaper1*2", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A30", .START_ROT = 140});
    t.Add("Apple", {.ACTION = ItemActionType::dispose,
              .SCALE = {30, 30}, .START_POS_ANCHORS = "A32", .START_ROT = -15});
    t.Add("Banana", {.ACTION = ItemActionType::dispose,
              .SCALE = {35, 35}, .START_POS_ANCHORS = "A33", .START_ROT = 30});
    // The names count down here, Painting3 before Painting2, and there is no Painting1. The tilt
    // sits in END_ROT alone, -8 here and 6 for the other.
    t.Add("Painting3", {.ACTION = ItemActionType::rotate,
              .START_POS_ANCHORS = "A25", .END_ROT = -8.0f});
    t.Add("Painting2", {.ACTION = ItemActionType::rotate,
              .START_POS_ANCHORS = "A26", .END_ROT = 6.0f});
    // With both angles set the turn is their difference: from 8 to -2 makes 10 degrees.
    t.Add("Chandelier", {.ACTION = ItemActionType::rotate,
              .START_POS_ANCHORS = "A38", .START_ROT = 8, .END_ROT = -2.0f});
    t.Add("Clock", {.ACTION = ItemActionType::rotate,
              .SCALE = {53, 53}, .START_POS_ANCHORS = "A43", .END_ROT = -5.0f});
    // Uses the same action as Door in Room 2 but has no ITEMS_LIST, so no other task is tied to
    // it, and it has no end anchor.
    t.Add("Curtain", {.ACTION = ItemActionType::eraseSprite,
              .SCALE = {45, 45}, .START_POS_ANCHORS = "A34", .START_ROT = -6});
}

}  // namespace tidy
