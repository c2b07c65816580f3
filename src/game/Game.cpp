#include "game/Game.h"

#include "tidy/engine.h"

namespace tidy {

AppHooks GameHooks() {
    AppHooks hooks;
#ifdef TIDY_SOURCE_ASSETS
    hooks.defaultAssetsDir = TIDY_SOURCE_ASSETS;
#endif
    hooks.defaultScene = "";
    hooks.registerTypes = [](Engine&) {};
    return hooks;
}

}  // namespace tidy
