#include "room/Item.h"

#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy {

bool Item::bCleaning = false;
float Item::TopBorder = 0;
float Item::LeftBorder = 0;

const TypeInfo& Item::StaticType() {
    static const TypeInfo info = MakeType<Item>(
        "Item", Field("bTaskCompleted", &Item::bTaskCompleted), Field("itemActionType", &Item::itemActionType),
        Field("StartScale", &Item::StartScale), Field("startRotation", &Item::startRotation),
        Field("endRotation", &Item::endRotation), Field("endScaleFactor", &Item::endScaleFactor), Field("bDrag", &Item::bDrag),
        Field("StartPosition", &Item::StartPosition), Field("EndPosition", &Item::EndPosition),
        Field("SnapItemOffset", &Item::SnapItemOffset), Field("StartParent", &Item::StartParent),
        Field("ActiveToolParent", &Item::ActiveToolParent), Field("recTransform", &Item::recTransform), Field("x", &Item::x),
        Field("y", &Item::y), Field("diffPos", &Item::diffPos), Field("sortingOrder", &Item::sortingOrder),
        Field("itemHolder", &Item::itemHolder), Field("destroyWithItemHolder", &Item::destroyWithItemHolder),
        Field("DepnedentItemsList", &Item::DepnedentItemsList), Field("ContainingItemsList", &Item::ContainingItemsList),
        Field("alternativeEndPositions", &Item::alternativeEndPositions),
        Field("alternativePrefabsName", &Item::alternativePrefabsName),
        Field("selectedAltPrefabName", &Item::selectedAltPrefabName), Field("bMovingBack", &Item::bMovingBack),
        Field("bRotated", &Item::bRotated), Static("bCleaning", &bCleaning), Static("TopBorder", &TopBorder),
        Static("LeftBorder", &LeftBorder));
    return info;
}

void Item::Awake() {
    bCleaning = false;
    if (auto* r = GetComponent<SpriteRenderer>()) sortingOrder = r->sortingOrder;
}

}  // namespace tidy
