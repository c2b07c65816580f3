#pragma once
// A developer aid: an on-screen text showing the frame rate, averaged over
// half-second intervals and coloured by how good it is.

#include "tidy/engine.h"

namespace tidy {

class Text;

class FPS_Counter : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    float updateInterval = 0.5f;  // seconds of one measuring interval
    float accum = 0;              // sum of the per-frame rates of the interval
    int frames = 0;               // frames counted in the interval
    float timeleft = 0;           // seconds left in the interval
    Handle<Text> FPS_Text;        // the text on this object

    void Start() override;
    void Update() override;
};

}  // namespace tidy
