#pragma once
// Lends out three particle systems, one task flight at a time: a burst flies
// from a finished item to the task counter. At the end of each flight it
// works out again whether a task animation is still running.

#include <array>

#include "tidy/engine.h"

namespace tidy {

class ParticleSystem;

class ParticlesController : public Behaviour<ParticlesController> {
public:
    static TypeInfo Table();

    Handle<ParticleSystem> ps1, ps2, ps3;
    bool ps1Active = false, ps2Active = false, ps3Active = false;

    static constexpr float kFlightSec = 0.5f;
    // Depth of every flight, in front of the room.
    static constexpr float kFlightZ = -1.0f;
    // Wait after arrival before bTaskAnim is worked out again.
    static constexpr double kSettleSec = 0.3;
    static constexpr double kSettleWhileCleaningSec = 0.7;

    // Puts the systems and their children on the sorting layer "TOOL" and
    // stops them.
    void Start() override;

    // Flies the first free system from startPos to endPos (world; z set to
    // kFlightZ). With all three in flight the request is dropped.
    void ShootPS(Vec3 startPos, Vec3 endPos);

    // The flight of system `index` (0..2), started by ShootPS.
    Task MovePS(int index, Vec3 startPos, Vec3 endPos);
    // The flights started last, one per system.
    const std::array<TaskHandle, 3>& flights() const { return flights_; }

private:
    std::array<TaskHandle, 3> flights_;
    std::array<ParticleSystem*, 3> Systems() const;
    bool& ActiveFlag(int index);
};

}  // namespace tidy
