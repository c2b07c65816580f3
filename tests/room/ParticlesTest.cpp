// Task particles: three systems lent out one flight each, 0.5 s flights at
// z -1, the fourth request dropped, and bTaskAnim worked out after arrival.

#include "room_fixture.h"

#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/ParticlesController.h"
#include "tidy/particles.h"

namespace tidy::test {
namespace {

struct ParticlesTest : RoomFixture {
    ParticlesController* pc = nullptr;
    void SetUp() override {
        OpenRoom(1);
        pc = Find("Canvas/ParticlesController")->GetComponent<ParticlesController>();
        ASSERT_NE(pc, nullptr);
    }
    ParticleSystem* System(int i) { return Find("Canvas/ParticlesController/PS" + std::to_string(i))->GetComponent<ParticleSystem>(); }
};

TEST_F(ParticlesTest, SystemsStartStoppedOnTheToolLayer) {
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(System(i)->isPlaying());
        EXPECT_EQ(System(i)->sortingLayerName, "TOOL");
    }
}

TEST_F(ParticlesTest, FourFlightsAtOnceFlyThreeForHalfASecondAndDropTheFourth) {
    const Vec3 from{-3, -2, 7}, to{0, 4, 2};
    for (int i = 0; i < 4; ++i) pc->ShootPS(from, to);
    EXPECT_TRUE(pc->ps1Active && pc->ps2Active && pc->ps3Active);
    EXPECT_EQ(std::count_if(pc->flights().begin(), pc->flights().end(), [](const TaskHandle& f) { return f.Running(); }), 3);
    EXPECT_EQ(pc->RunningCoroutines(), 3);
    engine->StepFixed();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(System(i)->isPlaying());
        EXPECT_FLOAT_EQ(System(i)->gameObject().position().z, -1.0f);
    }
    engine->RunFor(0.25);
    const Vec3 mid = System(1)->gameObject().position();
    EXPECT_GT(mid.y, -2.0f);
    EXPECT_LT(mid.y, 4.0f);
    EXPECT_TRUE(pc->ps1Active);
    engine->RunFor(0.27);
    for (int i = 1; i <= 3; ++i) {
        Vec3 p = System(i)->gameObject().position();
        EXPECT_FLOAT_EQ(p.x, 0);
        EXPECT_FLOAT_EQ(p.y, 4);
        EXPECT_FLOAT_EQ(p.z, -1);
        EXPECT_FALSE(System(i)->isPlaying());
    }
    EXPECT_FALSE(pc->ps1Active || pc->ps2Active || pc->ps3Active);
    // Free again at once: the next request takes the first system.
    pc->ShootPS(from, to);
    EXPECT_TRUE(pc->ps1Active);
    EXPECT_FALSE(pc->ps2Active);
}

struct SettleCase {
    bool toolCleaning;
    double settleSec;
};

TEST_F(ParticlesTest, TaskAnimFlagIsWorkedOutAgainAfterTheSettleTime) {
    for (SettleCase c : {SettleCase{false, 0.3}, SettleCase{true, 0.7}}) {
        SCOPED_TRACE(c.toolCleaning);
        if (c.toolCleaning) StateOf<Handling>(*engine).StartToolAnimation();
        else StateOf<Handling>(*engine).EndToolAnimation();
        StateOf<Handling>(*engine).StartTaskAnimation();
        pc->ShootPS({0, 0, 0}, {1, 1, 0});
        engine->RunFor(0.52);  // arrived
        ASSERT_FALSE(pc->ps1Active);
        StateOf<Handling>(*engine).EndToolAnimation();  // the stroke ends during the wait
        engine->RunFor(c.settleSec - 0.05);
        EXPECT_TRUE(StateOf<Handling>(*engine).taskAnimating());
        engine->RunFor(0.1);
        EXPECT_FALSE(StateOf<Handling>(*engine).taskAnimating());
    }
    // Something still animating keeps the flag up.
    StateOf<Handling>(*engine).StartItemAnimation();
    pc->ShootPS({0, 0, 0}, {1, 1, 0});
    StateOf<Handling>(*engine).EndTaskAnimation();
    engine->RunFor(1.0);
    EXPECT_TRUE(StateOf<Handling>(*engine).taskAnimating());
    StateOf<Handling>(*engine).EndItemAnimation();
}

}  // namespace
}  // namespace tidy::test
