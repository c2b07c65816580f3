#pragma once
// Particle systems: sprites emitted from an object, moving in a straight
// line under gravity and fading out over their lifetime. Simulated in
// LateUpdate with the frame's scaled time and the engine's random numbers,
// so runs with the same seed repeat exactly; simulation does not depend on
// drawing.

#include <string>
#include <string_view>
#include <vector>

#include "tidy/render.h"

namespace tidy {

// Emits `count` particles at `timeSec` after each start of a cycle.
struct ParticleBurst {
    float timeSec = 0;
    int count = 0;
};

template <>
struct FieldCodec<ParticleBurst> {
    // {"time": seconds, "count": n} or [time, count].
    static void Write(const ParticleBurst& b, DataOut out) {
        out.Record();
        out.Member("time").NumberOf(b.timeSec);
        out.Member("count").NumberOf(b.count);
    }
    static void Read(DataView j, ParticleBurst& out, LoadContext& ctx, std::string_view where);
};

enum class SimulationSpace { local = 0, world = 1 };

class ParticleSystem : public Behaviour<ParticleSystem, Drawable> {
public:
    static TypeInfo Table();

    float duration = 5;          // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;     // seconds
    float startSpeed = 5;        // world units per second, in a random direction
    float startSize = 1;         // world units (width of the sprite)
    Color startColor = Color::White();
    float emissionRate = 10;     // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float gravity = 0;           // multiples of 9.81 world units / s^2, down
    SpriteRef sprite;            // null: a small white square
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::local;
    bool emissionEnabled = true;

    // Starts emitting from the start of a cycle (no-op on a system that is
    // already emitting); live particles stay. withChildren: the particle
    // systems of every descendant too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Playing from Play() until Stop(), or, without looping, until the last
    // cycle's particles are gone.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances by dt seconds (LateUpdate does this with the frame time).
    void Simulate(float dtSec);

    void Awake() override;
    void LateUpdate() override;
    bool OwnSortKey(const std::string*& layerName, int& order) const override;
    void Draw(Renderer& r, const DrawItem& item) override;

    struct Particle {
        Vec3 position;   // world, or local to the system (simulationSpace)
        Vec3 velocity;   // same space, units per second
        float ageSec = 0;
        float lifetimeSec = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    void PlayNoArg() { Play(true); }
    void StopNoArg() { Stop(true); }
    void ClearNoArg() { Clear(true); }
    void Emit(int count);
    template <class Fn>
    void ForEachSystem(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTimeSec_ = 0;
    float emitDebt_ = 0;    // fractional particles owed by the rate
    bool emitting_ = false;
};

}  // namespace tidy
