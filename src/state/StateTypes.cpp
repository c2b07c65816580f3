/*
 * Registers the state types with the given engine in one call.
 */
#include "state/StateTypes.h"

#include "state/GameData.h"
#include "tidy/engine.h"

namespace tidy {

void RegisterStateTypes(Engine& engine) {
    engine.RegisterTypes<GameData, GlobalVariables>();
}

}  // namespace tidy
