#pragma once
// Development aid (--show-anchors): writes every anchor's name over the room,
// so layouts can be checked on screen.

#include <vector>

#include "tidy/engine.h"

namespace tidy {

class AnchorLabels : public Behaviour<AnchorLabels> {
public:
    static TypeInfo Table();

    int room = 1;  // whose anchors, 1..8

    // One label per anchor of the room.
    void Start() override;
    // Labels follow their anchors (the room may be scaled to the screen).
    void LateUpdate() override;

private:
    struct Label {
        Handle<GameObject> anchor, label;
    };
    std::vector<Label> labels_;
};

}  // namespace tidy
