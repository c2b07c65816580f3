#include "room/ParticlesController.h"

#include <algorithm>
#include <string>

#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/RoomScene.h"
#include "tidy/particles.h"
#include "state/GameState.h"

namespace tidy {

TypeInfo ParticlesController::Table() {
    return MakeType<ParticlesController>(
        "ParticlesController", Field("PS1", &ParticlesController::ps1), Field("PS2", &ParticlesController::ps2),
        Field("PS3", &ParticlesController::ps3), Field("bPS1Active", &ParticlesController::ps1Active),
        Field("bPS2Active", &ParticlesController::ps2Active), Field("bPS3Active", &ParticlesController::ps3Active));
}

std::array<ParticleSystem*, 3> ParticlesController::Systems() const { return {ps1.Get(), ps2.Get(), ps3.Get()}; }

bool& ParticlesController::ActiveFlag(int index) {
    switch (index) {
        case 0: return ps1Active;
        case 1: return ps2Active;
        default: return ps3Active;
    }
}

void ParticlesController::Start() {
    auto systems = Systems();
    for (ParticleSystem* ps : systems)
        if (ps) ps->sortingLayerName = "TOOL";
    // The systems are built alike: ps1's child count serves for all three.
    const std::size_t childCount = ps1 ? ps1->gameObject().childCount() : 0;
    for (std::size_t i = 0; i < childCount; ++i)
        for (ParticleSystem* ps : systems)
            if (ps)
                if (GameObject* child = ps->gameObject().child(i))
                    if (auto* cps = child->GetComponent<ParticleSystem>()) cps->sortingLayerName = "TOOL";
    for (ParticleSystem* ps : systems)
        if (ps) ps->Stop();
}

void ParticlesController::ShootPS(Vec3 startPos, Vec3 endPos) {
    startPos.z = kFlightZ;
    endPos.z = kFlightZ;
    for (int i = 0; i < 3; ++i) {
        if (ActiveFlag(i)) continue;
        // The first step runs inside the start and marks the system busy, so a
        // second request in the same frame takes the next one.
        flights_[static_cast<std::size_t>(i)] = StartCoroutine(MovePS(i, startPos, endPos));
        return;
    }
    // All three in flight: no particles for this one.
}

Task ParticlesController::MovePS(int index, Vec3 startPos, Vec3 endPos) {
    Handle<ParticleSystem> system = Systems()[static_cast<std::size_t>(index)];
    ActiveFlag(index) = true;
    co_await WaitEndOfFrame();
    if (ParticleSystem* ps = system.Get()) ps->Play();
    // Progress grows with the frame time: the flight takes kFlightSec at any
    // frame rate.
    float timeM = 0;
    do {
        if (ParticleSystem* ps = system.Get()) ps->gameObject().SetPosition(Lerp(startPos, endPos, std::clamp(timeM, 0.0f, 1.0f)));
        timeM += engine().time().deltaTime / kFlightSec;
        co_await WaitEndOfFrame();
    } while (timeM < 1.0f);
    if (ParticleSystem* ps = system.Get()) {
        ps->gameObject().SetPosition(endPos);
        ps->Stop();
    }
    ActiveFlag(index) = false;
    co_await WaitSeconds(StateOf<Handling>(engine()).toolAnimating() ? kSettleWhileCleaningSec : kSettleSec, Clock::real);
    StateOf<Handling>(engine()).SettleTaskAnimation(ps1Active || ps2Active || ps3Active);
}

}  // namespace tidy
