// Particle systems on the virtual clock: bursts, rate, lifetime, limits,
// stopping with children, simulation space and repeatability.

#include <gtest/gtest.h>

#include "internal/json.h"
#include "platform/render_scene.h"
#include "tidy/engine.h"
#include "tidy/particles.h"

namespace tidy::test {
namespace {

ParticleSystem* AddSystem(GameObject* obj) {
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 1;
    ps->emissionRate = 0;
    ps->startLifetime = 1;
    ps->startSpeed = 1;
    return ps;
}

struct BurstCase {
    const char* name;
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    double afterSec;
    int expected;
};
class Bursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(Bursts, CountAfterTime) {
    const BurstCase& c = GetParam();
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    ParticleSystem* ps = AddSystem(engine->CreateObject("PS"));
    ps->bursts = c.bursts;
    ps->maxParticles = c.maxParticles;
    ps->startLifetime = 5;
    ps->Play();
    engine->RunFor(c.afterSec);
    EXPECT_EQ(ps->particleCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bursts,
                         ::testing::Values(BurstCase{"FirstBurstAtOnce", {{0, 10}}, 100, 0.01, 10},
                                           BurstCase{"SecondBurstNotYet", {{0, 10}, {0.5f, 5}}, 100, 0.4, 10},
                                           BurstCase{"SecondBurstAdds", {{0, 10}, {0.5f, 5}}, 100, 0.6, 15},
                                           BurstCase{"CappedAtMaxParticles", {{0, 10}, {0.5f, 5}}, 12, 0.6, 12},
                                           BurstCase{"BurstPastTheDurationNeverFires", {{2, 10}}, 100, 3, 0}),
                         CaseName{});

TEST(Particles, ParticlesExpireAtTheirLifetimeAndPlayingEnds) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    ParticleSystem* ps = AddSystem(engine->CreateObject("PS"));
    ps->bursts = {{0, 8}};
    ps->startLifetime = 1;
    ps->Play();
    engine->RunFor(0.9);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_TRUE(ps->isPlaying());
    engine->RunFor(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "one cycle without looping, all gone";
}

TEST(Particles, RateEmitsPerSecondAndLoopsRepeatBursts) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    ParticleSystem* ps = AddSystem(engine->CreateObject("PS"));
    ps->looping = true;
    ps->emissionRate = 30;
    ps->bursts = {{0, 4}};
    ps->startLifetime = 100;
    ps->Play();
    engine->RunFor(2.0);
    // 2 s at 30 per second, and the burst at the start of each of two cycles.
    EXPECT_NEAR(ps->particleCount(), 60 + 8, 1);
    ps->emissionEnabled = false;
    int before = ps->particleCount();
    engine->RunFor(1.0);
    EXPECT_EQ(ps->particleCount(), before);
}

TEST(Particles, StopActsOnChildSystemsAndLiveParticlesRunOut) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    GameObject* root = engine->CreateObject("PS");
    GameObject* child = engine->CreateObject("Child");
    child->SetParent(root);
    GameObject* grandchild = engine->CreateObject("Grandchild");
    grandchild->SetParent(child);
    std::vector<ParticleSystem*> all{AddSystem(root), AddSystem(child), AddSystem(grandchild)};
    for (ParticleSystem* ps : all) {
        ps->looping = true;
        ps->emissionRate = 20;
    }
    all[0]->Play();
    for (ParticleSystem* ps : all) EXPECT_TRUE(ps->isPlaying());
    engine->RunFor(0.5);
    all[0]->Stop(false);
    EXPECT_FALSE(all[0]->isPlaying());
    EXPECT_TRUE(all[1]->isPlaying()) << "without children only the root stops";
    all[0]->Stop();
    for (ParticleSystem* ps : all) {
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_GT(ps->particleCount(), 0) << "live particles stay after Stop";
    }
    engine->RunFor(1.1);
    for (ParticleSystem* ps : all) EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, OperationsByNameAndClear) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    GameObject* obj = engine->CreateObject("PS");
    ParticleSystem* ps = AddSystem(obj);
    ps->bursts = {{0, 5}};
    obj->SendMessage("Play");
    engine->StepFixed();
    EXPECT_EQ(ps->particleCount(), 5);
    obj->SendMessage("Clear");
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, WorldSpaceParticlesStayBehindAMovingSystem) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    GameObject* w = engine->CreateObject("World");
    GameObject* l = engine->CreateObject("Local");
    ParticleSystem* pw = AddSystem(w);
    ParticleSystem* pl = AddSystem(l);
    pw->simulationSpace = SimulationSpace::world;
    for (ParticleSystem* ps : {pw, pl}) {
        ps->bursts = {{0, 1}};
        ps->startSpeed = 0;
        ps->Play();
    }
    engine->StepFixed();
    w->SetPosition({5, 0, 0});
    l->SetPosition({5, 0, 0});
    engine->StepFixed();
    EXPECT_EQ(pw->particles()[0].position, (Vec3{0, 0, 0})) << "world: where it was emitted";
    EXPECT_EQ(l->TransformPoint(pl->particles()[0].position), (Vec3{5, 0, 0})) << "local: moves along";
}

TEST(Particles, GravityPullsDown) {
    auto engine = MakeEngine(Fixture("render"), TempDir().str());
    ParticleSystem* ps = AddSystem(engine->CreateObject("PS"));
    ps->bursts = {{0, 1}};
    ps->startSpeed = 0;
    ps->gravity = 1;
    ps->Play();
    engine->RunFor(0.5);
    EXPECT_LT(ps->particles()[0].position.y, -0.9f);
}

TEST(Particles, SameSeedSameParticles) {
    auto run = [] {
        auto engine = MakeEngine(Fixture("render"), TempDir().str(), 42);
        ParticleSystem* ps = AddSystem(engine->CreateObject("PS"));
        ps->bursts = {{0, 6}};
        ps->Play();
        engine->RunFor(0.3);
        std::vector<Vec3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(Particles, DrawnFadingOverTheirLifetime) {
    RenderScene scene;
    ParticleSystem* ps = AddSystem(scene.engine->CreateObject("PS"));
    ps->bursts = {{0, 1}};
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->startLifetime = 1;
    ps->Play();
    scene.engine->StepFixed();
    scene.Draw();
    int fresh = scene.At(960, 540).r;
    EXPECT_GT(fresh, 240);
    EXPECT_EQ(scene.At(960 + 60, 540), kBlackPx) << "one unit wide: 108 px";
    scene.engine->RunFor(0.5);
    scene.Draw();
    EXPECT_NEAR(scene.At(960, 540).r, 128, 12);
}

TEST(Particles, BurstsReadFromData) {
    RenderScene scene;
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "PS", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "simulationSpace": 1,
         "bursts": [{"time": 0, "count": 3}, [0.5, 2]]}]}]})");
    BuildObjects(*scene.engine, doc, "inline");
    auto* ps = scene.engine->Find("PS")->GetComponent<ParticleSystem>();
    ASSERT_EQ(ps->bursts.size(), 2u);
    EXPECT_EQ(ps->bursts[1].count, 2);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::world);
    EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
}  // namespace tidy::test
