#pragma once
// The one highlight glow of the room: an image that follows the item the
// player is working on and hides when there is none.

#include "tidy/engine.h"

namespace tidy {

class Image;

class Glow : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Image> imgGlow;
    Handle<GameObject> ActiveItem;  // none (or destroyed) = idle

    void Start() override;
    // After every frame's updates, so it sees where the items ended up.
    void LateUpdate() override;
};

}  // namespace tidy
