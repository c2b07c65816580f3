#include "extras/FPS_Counter.h"

#include <cstdio>

#include "tidy/ui.h"

namespace tidy {

const TypeInfo& FPS_Counter::StaticType() {
    static const TypeInfo info = MakeType<FPS_Counter>(
        "FPS_Counter", Field("updateInterval", &FPS_Counter::updateInterval), Field("accum", &FPS_Counter::accum),
        Field("frames", &FPS_Counter::frames), Field("timeleft", &FPS_Counter::timeleft),
        Field("FPS_Text", &FPS_Counter::FPS_Text));
    return info;
}

void FPS_Counter::Start() {
    timeleft = updateInterval;
    FPS_Text = Handle<Text>(GetComponent<Text>());
}

void FPS_Counter::Update() {
    const Time& t = engine().time();
    timeleft -= t.deltaTime;
    // A frame of no length has no rate; counting it would show infinity.
    if (t.deltaTime > 0) {
        accum += t.timeScale / t.deltaTime;
        ++frames;
    }
    if (timeleft > 0) return;
    if (frames > 0) {
        float fps = accum / static_cast<float>(frames);
        if (Text* text = FPS_Text.Get()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f FPS", fps);
            text->text = buf;
            if (fps < 15) text->color = {1, 0, 0, 1};
            else if (fps < 25) text->color = {1, 0.92f, 0.016f, 1};
            else text->color = {0, 1, 0, 1};
        }
    }
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

}  // namespace tidy
