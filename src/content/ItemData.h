#pragma once
// One record of a room's item table: one task of the room.

#include <cstdint>
#include <string>

namespace tidy {

// What completes an item. Stored as int32 in tables and dumps.
enum class ItemActionType : std::int32_t {
    rotate = 0,
    move = 1,
    moveAndChangeSprite = 2,
    dispose = 3,
    clean = 4,
    changeSprite = 5,
    eraseSprite = 6,
    hide = 7,
    none = 8,
};

// The cleaning tools. Only duster, brush and sponge are offered in rooms.
enum class ToolType : std::int32_t {
    mop = 0,
    cloth = 1,
    glass = 2,
    duster = 3,
    sponge = 4,
    broom = 5,
    brush = 6,
    none = 7,
};

struct ScaleXY {
    float x = 45.0f;
    float y = 45.0f;
};

// Plain record; fields keep the names the room tables use. Defaults are the
// values a table leaves out.
struct ItemData {
    ItemActionType ACTION = ItemActionType::rotate;
    ScaleXY SCALE{};
    float END_SCALE_FACTOR = 1.0f;
    std::string END_POS_ANCHOR{};
    std::string START_POS_ANCHORS{};    // "A1;A3": one chosen at random per set-up
    std::int32_t START_ROT = 0;       // degrees about z
    float END_ROT = -999.0f;          // degrees; -999 means "same as START_ROT"
    ToolType TOOL = ToolType::none;
    std::string ITEM_HOLDER{};
    bool DESTROY_WITH_I_H = false;
    std::string ITEMS_LIST{};
    std::string END_POS_ANCHOR2{};
    std::string PREFAB2{};
};

}  // namespace tidy
