#pragma once
// One task of a room: a scattered item, a crooked picture, a door to close,
// dirt to wipe. Created by the room set-up from its record.

#include <string>
#include <vector>

#include "content/ItemData.h"
#include "tidy/engine.h"

namespace tidy {

class RectTransform;

class Item : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    bool bTaskCompleted = false;
    ItemActionType itemActionType = ItemActionType::rotate;
    Vec3 StartScale;  // carried; unused
    float startRotation = 0;  // degrees about z
    float endRotation = 0;    // degrees about z
    float endScaleFactor = 1;
    bool bDrag = false;
    Vec3 StartPosition;  // world
    Handle<GameObject> EndPosition;
    float SnapItemOffset = 1.13f;  // world units
    Handle<GameObject> StartParent, ActiveToolParent;  // carried; unused
    Handle<RectTransform> recTransform;                // carried; unused
    float x = 0, y = 0;  // last pointer position on screen during a drag
    Vec3 diffPos;
    std::int32_t sortingOrder = 0;
    std::string itemHolder;
    bool destroyWithItemHolder = false;
    std::string DepnedentItemsList;
    std::string ContainingItemsList;
    std::vector<Handle<GameObject>> alternativeEndPositions;
    std::string alternativePrefabsName;
    std::string selectedAltPrefabName;
    bool bMovingBack = false;
    bool bRotated = false;

    static bool bCleaning;
    static float TopBorder;   // world y
    static float LeftBorder;  // world x

    void Awake() override;
};

}  // namespace tidy
