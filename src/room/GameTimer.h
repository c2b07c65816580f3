#pragma once
// The room's countdown.

#include "tidy/engine.h"

namespace tidy {

class Text;
class Animator;

class GameTimer : public Component {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }

    Handle<Text> txtTimeLeft;
    Handle<Animator> animTimeLeft;
    bool bTestWatchVideo20Sec = false;
    bool bTestWatchVideo3Sec = false;

    // "4:45": whole minutes, then two digits of seconds.
    static std::string FormatTime(int seconds);
};

}  // namespace tidy
