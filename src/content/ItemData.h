#pragma once
// One record of a room's item table: one task of the room.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace tidy {

// An enumeration of the item table is declared with its names beside it,
// in the same order: its values count from 0, are stored as int32 in tables
// and dumps, and the room files write a value as names[value].

// What completes an item.
enum class ItemActionType : std::int32_t {
    rotate, move, moveAndChangeSprite, dispose, clean, changeSprite, eraseSprite, hide, none
};
inline constexpr const char* kActionNames[] = {"rotate", "move", "moveAndChangeSprite", "dispose", "clean",
                                               "changeSprite", "eraseSprite", "hide", "none"};
static_assert(std::size(kActionNames) == static_cast<std::size_t>(ItemActionType::none) + 1);

// The cleaning tools. Only duster, brush and sponge are offered in rooms.
enum class ToolType : std::int32_t { mop, cloth, glass, duster, sponge, broom, brush, none };
inline constexpr const char* kToolNames[] = {"mop", "cloth", "glass", "duster", "sponge", "broom", "brush", "none"};
static_assert(std::size(kToolNames) == static_cast<std::size_t>(ToolType::none) + 1);

struct ScaleXY {
    float x = 45.0f;
    float y = 45.0f;
};

// The marker of endRotationDeg for "the same as startRotationDeg".
inline constexpr float kSameAsStartRotation = -999.0f;

// Plain record. Defaults are the values a table leaves out; the room files
// name each field by its table name (in brackets), see RoomData.cpp.
struct ItemData {
    ItemActionType action = ItemActionType::rotate;        // ACTION
    ScaleXY scale{};                                        // SCALE: local scale of the created item
    float endScaleFactor = 1.0f;                            // END_SCALE_FACTOR: scale multiplier once placed
    std::string endAnchor{};                                // END_POS_ANCHOR: where it ends or shows its changed state
    std::vector<std::string> startAnchors{};                // START_POS_ANCHORS: one chosen at random per set-up
    std::int32_t startRotationDeg = 0;                      // START_ROT: about z
    float endRotationDeg = kSameAsStartRotation;            // END_ROT: about z when finished
    ToolType tool = ToolType::none;                         // TOOL: the tool that wipes a clean item
    std::string holder{};                                   // ITEM_HOLDER: the item it is put into, "" for none
    bool destroyWithHolder = false;                         // DESTROY_WITH_I_H: becomes the holder's child
    std::vector<std::string> dependentItems{};              // ITEMS_LIST: what must be in it before its tap works
    std::vector<std::string> alternativeEndAnchors{};       // END_POS_ANCHOR2: other anchors it may be dropped on
    std::vector<std::string> alternativePrefabs{};          // PREFAB2: template per alternative anchor, same order
};

// The template an item is made from and the name of its object: the key up
// to the first "*" (alike items are "Sock*1", "Sock*2").
std::string TemplateName(const std::string& key);

// The name of an item's finished form: every "_A" becomes "_B".
std::string FinishedName(std::string name);

}  // namespace tidy
