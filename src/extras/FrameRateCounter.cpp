#include "extras/FrameRateCounter.h"

#include <cstdio>

#include "tidy/ui.h"

namespace tidy {

TypeInfo FrameRateCounter::Table() {
    return MakeType<FrameRateCounter>(
        "FrameRateCounter", Field("updateInterval", &FrameRateCounter::updateInterval),
        Field("label", &FrameRateCounter::label));
}

void FrameRateCounter::Start() {
    intervalLeftSec_ = updateInterval;
    label = Handle<Text>(GetComponent<Text>());
}

void FrameRateCounter::Update() {
    // A rate over frames needs every frame: the engine would otherwise
    // leave out frames that draw nothing new.
    engine().RequestFrame();
    const Time& t = engine().time();
    intervalLeftSec_ -= t.deltaTime;
    // A frame of no length has no rate; counting it would show infinity.
    if (t.deltaTime > 0) {
        rateSum_ += t.timeScale / t.deltaTime;
        ++frames_;
    }
    if (intervalLeftSec_ > 0) return;
    if (frames_ > 0) {
        float fps = rateSum_ / static_cast<float>(frames_);
        if (Text* text = label.Get()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f FPS", fps);
            text->text = buf;
            if (fps < 15) text->color = {1, 0, 0, 1};
            else if (fps < 25) text->color = {1, 0.92f, 0.016f, 1};
            else text->color = {0, 1, 0, 1};
        }
    }
    intervalLeftSec_ = updateInterval;
    rateSum_ = 0;
    frames_ = 0;
}

}  // namespace tidy
