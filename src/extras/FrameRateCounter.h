#pragma once
// A developer aid: an on-screen text showing the frame rate, averaged over
// half-second intervals and coloured by how good it is.

#include "tidy/engine.h"

namespace tidy {

class Text;

class FrameRateCounter : public Behaviour<FrameRateCounter> {
public:
    static TypeInfo Table();

    float updateInterval = 0.5f;  // seconds of one measuring interval
    Handle<Text> label;           // the text on this object

    // Takes the text of its object; the first figure shows after one interval.
    void Start() override;
    // Counts the frame; at the end of an interval shows its mean rate.
    void Update() override;

private:
    float rateSum_ = 0;         // sum of the per-frame rates of the interval
    int frames_ = 0;            // frames counted in the interval
    float intervalLeftSec_ = 0; // seconds left in the interval
};

}  // namespace tidy
