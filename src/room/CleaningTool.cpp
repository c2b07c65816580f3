#include "room/CleaningTool.h"

#include "tidy/ui.h"

namespace tidy {

std::int32_t CleaningTool::activeToolNo = 0;
bool CleaningTool::bCleaning = false;
Handle<GameObject> CleaningTool::itemBeingDragged;

const TypeInfo& CleaningTool::StaticType() {
    static const TypeInfo info = MakeType<CleaningTool>(
        "CleaningTool", Field("toolType", &CleaningTool::toolType), Field("StartPosition", &CleaningTool::StartPosition),
        Field("bIskoriscen", &CleaningTool::bIskoriscen), Field("bDrag", &CleaningTool::bDrag),
        Field("StartParent", &CleaningTool::StartParent), Field("ActiveToolParent", &CleaningTool::ActiveToolParent),
        Field("recTransform", &CleaningTool::recTransform), Field("x", &CleaningTool::x), Field("y", &CleaningTool::y),
        Field("diffPos", &CleaningTool::diffPos), Field("ToolNo", &CleaningTool::ToolNo),
        Field("bMovingBack", &CleaningTool::bMovingBack), Static("activeToolNo", &activeToolNo),
        Static("bCleaning", &bCleaning), Static("itemBeingDragged", &itemBeingDragged));
    return info;
}

std::array<ToolType, 3> CleaningTool::ReturnRoomTools(int room) {
    std::array<ToolType, 3> tools{ToolType::none, ToolType::none, ToolType::none};
    if (room >= 1 && room <= 8) tools = {ToolType::duster, ToolType::brush, ToolType::sponge};
    return tools;
}

}  // namespace tidy
