/*
 * Registers the reward calendar, the quit stamp and the frame-rate counter with the engine in one
 * call.
 */
#include "extras/ExtrasTypes.h"

#include "extras/DailyRewards.h"
#include "extras/FrameRateCounter.h"
#include "extras/QuitTimeStamp.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterExtrasTypes(Engine& engine) {
    engine.RegisterTypes<DailyRewards, QuitTimeStamp, FrameRateCounter>();
}

}  // namespace tidy
