#include "tidy/particles.h"

#include "internal/json.h"

#include <algorithm>
#include <cmath>

#include "tidy/engine.h"

namespace tidy {

namespace {
constexpr float kGravityUnitsPerSec2 = 9.81f;
}

void FieldCodec<ParticleBurst>::Read(DataView j, ParticleBurst& out, LoadContext& ctx, std::string_view where) {
    ParticleBurst b;
    auto read = [&](DataView t, DataView n) { return n.IsInteger() && NumberAs(t, b.timeSec) && NumberAs(n, b.count); };
    if ((j.IsRecord() && read(j.Member("time"), j.Member("count"))) || (j.IsList() && j.Size() == 2 && read(j[0], j[1]))) {
        out = b;
    } else {
        detail::WarnType(ctx, where, "a burst {\"time\": seconds, \"count\": n}", j);
    }
}

TypeInfo ParticleSystem::Table() {
    using P = ParticleSystem;
    return MakeType<P>(
        "ParticleSystem", Field("duration", &P::duration), Field("looping", &P::looping),
        Field("playOnAwake", &P::playOnAwake), Field("startLifetime", &P::startLifetime),
        Field("startSpeed", &P::startSpeed), Field("startSize", &P::startSize), Field("startColor", &P::startColor),
        Field("emissionRate", &P::emissionRate), Field("bursts", &P::bursts), Field("gravity", &P::gravity),
        Field("sprite", &P::sprite), Field("sortingLayerName", &P::sortingLayerName),
        Field("sortingOrder", &P::sortingOrder), Field("maxParticles", &P::maxParticles),
        Field("simulationSpace", &P::simulationSpace), Field("emissionEnabled", &P::emissionEnabled),
        Op("Play", &P::PlayNoArg), Op("Stop", &P::StopNoArg), Op("Clear", &P::ClearNoArg));
}

template <class Fn>
void ParticleSystem::ForEachSystem(bool withChildren, Fn fn) {
    fn(*this);
    if (!withChildren) return;
    // Descendants in hierarchy order, inactive ones too (they start with
    // the rest when they are switched on).
    struct Visit {
        static void Below(GameObject& obj, Fn& f) {
            for (GameObject* child : obj.children()) {
                for (ParticleSystem* ps : child->GetComponents<ParticleSystem>()) f(*ps);
                Below(*child, f);
            }
        }
    };
    Visit::Below(gameObject(), fn);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.playing_ = true;
        if (s.emitting_) return;
        s.emitting_ = true;
        s.cycleTimeSec_ = 0;
        s.emitDebt_ = 0;
        s.particles_.reserve(static_cast<std::size_t>(std::max(0, s.maxParticles)));
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::LateUpdate() {
    Simulate(engine().time().deltaTime);
    if (emitting_ || !particles_.empty()) engine().RequestFrame();
}

void ParticleSystem::Emit(int count) {
    int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) return;
    Vec3 origin = simulationSpace == SimulationSpace::world ? gameObject().position() : Vec3{};
    for (int i = 0; i < count; ++i) {
        float a = engine().RandomRange(0.0f, 360.0f) * kDegToRad;
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(a) * startSpeed, std::sin(a) * startSpeed, 0};
        p.lifetimeSec = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dtSec) {
    if (dtSec <= 0) return;
    // Age and move the live ones; the expired go, in order.
    float fall = gravity * kGravityUnitsPerSec2 * dtSec;
    for (Particle& p : particles_) {
        p.ageSec += dtSec;
        p.velocity.y -= fall;
        p.position = p.position + p.velocity * dtSec;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.ageSec >= p.lifetimeSec; }),
                     particles_.end());

    if (emitting_) {
        float cycle = duration > 0 ? duration : 1e30f;
        float from = cycleTimeSec_;
        float to = from + dtSec;
        // Walk the frame one cycle at a time, so bursts of every cycle fire.
        while (emitting_) {
            float end = std::min(to, cycle);
            if (emissionEnabled) {
                emitDebt_ += emissionRate * (end - from);
                // Emit() takes at most a full system, so a rate or a burst
                // from data larger than that is cut here, before it can
                // overflow an int.
                constexpr float kMaxPerStep = 1e6f;
                float whole = std::floor(emitDebt_);
                if (!(whole >= 0)) whole = 0;  // negative rates and NaN emit nothing
                whole = std::min(whole, kMaxPerStep);
                emitDebt_ = std::isfinite(emitDebt_) ? emitDebt_ - whole : 0.0f;
                long long n = static_cast<long long>(whole);
                for (const ParticleBurst& b : bursts)
                    if (b.timeSec >= from && b.timeSec < end) n += std::max(0, b.count);
                Emit(static_cast<int>(std::min<long long>(n, static_cast<long long>(kMaxPerStep))));
            }
            if (to < cycle) {
                cycleTimeSec_ = to;
                break;
            }
            if (!looping) {
                emitting_ = false;
                cycleTimeSec_ = cycle;
                break;
            }
            from = 0;
            to -= cycle;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

bool ParticleSystem::OwnSortKey(const std::string*& layerName, int& order) const {
    layerName = &sortingLayerName;
    order = sortingOrder;
    return true;
}

void ParticleSystem::Draw(Renderer& r, const DrawItem& item) {
    if (particles_.empty()) return;
    SDL_Texture* tex = sprite ? r.TextureOf(sprite) : r.WhiteTexture();
    if (!tex) return;
    const View& view = r.view();
    float ppu = view.pixelsPerUnit();
    float w = startSize * ppu;
    float h = sprite && sprite->widthPx > 0 ? w * static_cast<float>(sprite->heightPx) / static_cast<float>(sprite->widthPx) : w;
    bool local = simulationSpace == SimulationSpace::local;
    const GameObject& obj = gameObject();
    for (const Particle& p : particles_) {
        Vec3 at = local ? obj.TransformPoint(p.position) : p.position;
        Vec2 s = view.WorldToScreen(at);
        Color c = startColor;
        // Fades out over its lifetime.
        c.a *= item.groupAlpha * (1.0f - p.ageSec / p.lifetimeSec);
        r.DrawTexture(tex, nullptr, PixelRect{s.x - w * 0.5f, s.y - h * 0.5f, w, h}, 0, {w * 0.5f, h * 0.5f}, 0, c);
    }
}

}  // namespace tidy
