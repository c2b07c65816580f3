#pragma once
// A cleaning tool in its slot: dragged over dirt it wipes every piece of
// its kind under it.

#include <array>

#include "content/ItemData.h"
#include "tidy/engine.h"

namespace tidy {

class RectTransform;

class CleaningTool : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    ToolType toolType = ToolType::none;
    Vec3 StartPosition;  // world, home in the slot
    bool bIskoriscen = false;  // used up
    bool bDrag = false;
    Handle<GameObject> StartParent, ActiveToolParent;
    Handle<RectTransform> recTransform;
    float x = 0, y = 0;
    Vec3 diffPos;
    std::int32_t ToolNo = 0;  // slot 1..3
    bool bMovingBack = false;

    static std::int32_t activeToolNo;  // slot of the tool in use, 0 = none
    static bool bCleaning;
    static Handle<GameObject> itemBeingDragged;  // carried; unused

    // The tools of a room, slot 1 first: [duster, brush, sponge] for rooms
    // 1..8, three `none` for any other number.
    static std::array<ToolType, 3> ReturnRoomTools(int room);
};

}  // namespace tidy
