#pragma once
// The one place that plays sound. (Its sources and operations arrive with
// the sound work; the switches exist from the start because screens draw
// their sound buttons from them.)

#include <cstdint>

#include "tidy/engine.h"

namespace tidy {

class SoundManager : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    static std::int32_t musicOn;  // 1 on, 0 off
    static std::int32_t soundOn;  // 1 on, 0 off
    static bool forceTurnOff;     // carried; nothing reads it
};

}  // namespace tidy
