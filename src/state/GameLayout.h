#pragma once
// Names that the game's code and its scene generator share. The generator
// (tools/scenes/make_scenes.py) reads this file, so the list stays on one
// line in the form written here. (The room count is content/RoomData.h's
// kRoomCount, read by the generator the same way.)

#include <array>
#include <string>
#include <string_view>

namespace tidy {

// The project's physics layers in index order; dirt lies on the layer of
// each tool slot that wipes it ("Tool<slot>Interact").
inline constexpr std::array<std::string_view, 6> kPhysicsLayers{"Default", "UI", "Trash", "Tool1Interact", "Tool2Interact", "Tool3Interact"};
inline constexpr std::size_t kFirstToolLayer = 3;

// The physics layer of tool slot 1, 2 or 3.
inline std::string ToolLayerName(int slot) {
    return std::string(kPhysicsLayers[kFirstToolLayer + static_cast<std::size_t>(slot - 1)]);
}

}  // namespace tidy
