/*
 * Turns the bigger-text option into two engine settings; both are written either way, so off
 * restores 1.0 and 0.
 */
#include "state/ReadingAids.h"

#include "tidy/engine.h"
#include "tidy/input.h"
#include "tidy/render.h"

namespace tidy {

void ApplyReadingAids(Engine& engine, const PlayOptions& options) {
    engine.renderer().SetTextScale(options.biggerText ? kBiggerTextScale : 1.0f);
    engine.input().SetMinButtonTouchDp(options.biggerText ? kBiggerTargetsMinDp : 0.0f);
}

}  // namespace tidy
