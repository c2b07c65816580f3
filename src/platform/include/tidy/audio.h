#pragma once
// Audio: sources with a clip, volume, loop and mute, mixed through SDL2.
//
// (Skeleton written with the engine core; the audio module fills it in.)

#include "tidy/object.h"
#include "tidy/resources.h"

namespace tidy {

class Engine;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    // Frame hook: finished one-shots, volume changes.
    void Update();
    bool deviceOpen() const { return deviceOpen_; }

private:
    Engine& engine_;
    bool deviceOpen_ = false;
};

}  // namespace tidy
