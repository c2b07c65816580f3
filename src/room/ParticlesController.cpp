#include "room/ParticlesController.h"

#include "tidy/particles.h"

namespace tidy {

const TypeInfo& ParticlesController::StaticType() {
    static const TypeInfo info = MakeType<ParticlesController>(
        "ParticlesController", Field("PS1", &ParticlesController::PS1), Field("PS2", &ParticlesController::PS2),
        Field("PS3", &ParticlesController::PS3), Field("bPS1Active", &ParticlesController::bPS1Active),
        Field("bPS2Active", &ParticlesController::bPS2Active), Field("bPS3Active", &ParticlesController::bPS3Active),
        Field("ps1Start", &ParticlesController::ps1Start), Field("ps1End", &ParticlesController::ps1End),
        Field("ps2Start", &ParticlesController::ps2Start), Field("ps2End", &ParticlesController::ps2End),
        Field("ps3Start", &ParticlesController::ps3Start), Field("ps3End", &ParticlesController::ps3End));
    return info;
}

}  // namespace tidy
