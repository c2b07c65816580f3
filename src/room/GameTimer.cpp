#include "room/GameTimer.h"

#include "tidy/animator.h"
#include "tidy/ui.h"

namespace tidy {

const TypeInfo& GameTimer::StaticType() {
    static const TypeInfo info = MakeType<GameTimer>(
        "GameTimer", Field("txtTimeLeft", &GameTimer::txtTimeLeft), Field("animTimeLeft", &GameTimer::animTimeLeft),
        Field("bTestWatchVideo20Sec", &GameTimer::bTestWatchVideo20Sec),
        Field("bTestWatchVideo3Sec", &GameTimer::bTestWatchVideo3Sec));
    return info;
}

std::string GameTimer::FormatTime(int seconds) {
    if (seconds < 0) seconds = 0;
    int s = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace tidy
