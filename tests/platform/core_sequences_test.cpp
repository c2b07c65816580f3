// Timed sequences and repeating invocations on the virtual clock.

#include <gtest/gtest.h>

#include "platform/core_probe.h"
#include "test_support.h"
#include "tidy/log.h"

namespace tidy::test {
namespace {

struct SequenceTest : ::testing::Test {
    TempDir data;
    std::unique_ptr<Engine> engine = MakeEngine(Fixture("core"), data.str());
    GameObject* obj = nullptr;
    Probe* probe = nullptr;
    void SetUp() override {
        engine->RegisterType(Probe::StaticType());
        obj = engine->CreateObject("O");
        probe = obj->AddComponent<Probe>();
        probe->events.clear();
    }
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartThenEachWaitResumesAtItsFrame) {
    engine->StepFixed();  // frame 1
    probe->events.clear();
    ASSERT_TRUE(probe->StartCoroutine("Steps"));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"step0 f1"}));
    for (int i = 0; i < 59; ++i) engine->StepFixed();
    EXPECT_EQ(probe->events.size(), 1u) << "not yet one second";
    engine->StepFixed();  // frame 61: exactly one second after the start
    ASSERT_EQ(probe->events.size(), 2u);
    EXPECT_EQ(probe->events[1].substr(0, 7), "step1 t");
    engine->StepFixed();  // frame 62: the next frame; end-of-frame wait resumes in the same frame
    ASSERT_EQ(probe->events.size(), 4u);
    EXPECT_EQ(probe->events[2], "step2 f62");
    EXPECT_EQ(probe->events[3], "step3 f62");
    EXPECT_EQ(probe->RunningCoroutines(), 0);
}

// Stopping and cancelling belong to one component: a namesake on another
// component, or one that was destroyed and whose slot is reused, is untouched.
TEST_F(SequenceTest, StopAndCancelReachOnlyTheirOwnComponent) {
    GameObject* other = engine->CreateObject("Other");
    Probe* second = other->AddComponent<Probe>();
    for (Probe* p : {probe, second}) {
        p->StartCoroutine("Repeat", Value(100));
        p->InvokeRepeating("Ping", 0.1, 0.1);
    }
    probe->StopCoroutine("Repeat");
    probe->CancelInvoke("Ping");
    EXPECT_EQ(probe->RunningCoroutines("Repeat"), 0);
    EXPECT_FALSE(probe->IsInvoking("Ping"));
    EXPECT_EQ(second->RunningCoroutines("Repeat"), 1);
    EXPECT_TRUE(second->IsInvoking("Ping"));

    engine->Destroy(other);
    engine->StepFixed();
    Probe* reborn = engine->CreateObject("Reborn")->AddComponent<Probe>();
    EXPECT_EQ(reborn->RunningCoroutines(), 0) << "a new component starts with none";
    EXPECT_FALSE(reborn->IsInvoking());
    engine->RunFor(1.0);
    EXPECT_EQ(reborn->events, (std::vector<std::string>{"Awake", "Start"})) << "no ping reached it";
    EXPECT_EQ(reborn->count, 0);
}

TEST_F(SequenceTest, StopByNameAndAllAndDestroyEndSequences) {
    probe->StartCoroutine("Repeat", Value(100));
    probe->StartCoroutine("Repeat", Value(100));
    probe->StartCoroutine("Steps");
    EXPECT_EQ(probe->RunningCoroutines("Repeat"), 2);
    probe->StopCoroutine("Repeat");
    EXPECT_EQ(probe->RunningCoroutines("Repeat"), 0);
    EXPECT_EQ(probe->RunningCoroutines("Steps"), 1);
    probe->StopAllCoroutines();
    EXPECT_EQ(probe->RunningCoroutines(), 0);

    probe->StartCoroutine("Repeat", Value(100));
    Handle<Probe> hp(probe);
    engine->Destroy(obj);
    engine->StepFixed();
    EXPECT_FALSE(hp);
    EXPECT_EQ(engine->liveCoroutines(), 0u) << "destroying the object ends its sequences";
    engine->RunFor(2.0);  // under the sanitizer, a resumed frame of a freed probe would be caught here
}

// A started sequence's handle stops that one run only, at once, and reads as
// ended once it finished, was stopped or its object went.
TEST_F(SequenceTest, AHandleStopsItsOwnRunOnly) {
    TaskHandle first = probe->StartCoroutine(probe->Repeat(100));
    TaskHandle second = probe->StartCoroutine(probe->Repeat(100));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(probe->count, 2);
    first.Stop();
    EXPECT_FALSE(first.Running());
    EXPECT_FALSE(first) << "a stopped handle is empty";
    EXPECT_TRUE(second.Running());
    engine->RunFor(0.5);
    EXPECT_EQ(probe->count, 3) << "only the second one still steps";
    first.Stop();  // stopping an empty handle does nothing

    TaskHandle brief = probe->StartCoroutine(probe->Repeat(1));
    EXPECT_TRUE(brief.Running());
    engine->RunFor(0.6);
    EXPECT_TRUE(brief) << "it was started";
    EXPECT_FALSE(brief.Running()) << "and has finished";
    EXPECT_TRUE(second.Running());

    obj->SetActive(false);
    engine->RunFor(0.6);  // it ends when its wait is over, as by name
    EXPECT_FALSE(second.Running()) << "its object switched off";
    LogCapture log;
    EXPECT_FALSE(probe->StartCoroutine(probe->Repeat(1))) << "an inactive object starts nothing";
}

TEST_F(SequenceTest, SequencesOfADeactivatedObjectEnd) {
    probe->StartCoroutine("Repeat", Value(100));
    obj->SetActive(false);
    engine->RunFor(2.0);
    EXPECT_EQ(probe->count, 1);
    EXPECT_EQ(probe->RunningCoroutines(), 0);
    LogCapture log;
    EXPECT_FALSE(probe->StartCoroutine("Repeat", Value(1))) << "an inactive object cannot start one";
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SequenceTest, WrongNameOrArgumentLogsOneLine) {
    LogCapture log;
    EXPECT_FALSE(probe->StartCoroutine("Nope"));
    EXPECT_FALSE(probe->StartCoroutine("Repeat", Value(std::string("x"))));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(SequenceTest, TenStepsOfAFiftiethTakeTwelveFramesAtSixtyHertz) {
    // A glide: ten 0.02 s waits. Each wait ends at the first frame after it,
    // so at 60 frames a second each step takes two frames (0.0333 s).
    struct Glide {
        static Task Run(Probe& p) {
            for (int i = 0; i < 10; ++i) {
                ++p.count;
                co_await WaitSeconds(0.02, Clock::real);
            }
        }
    };
    probe->StartCoroutine(Glide::Run(*probe), "Glide");
    int frames = 0;
    while (probe->RunningCoroutines("Glide") > 0 && frames < 100) {
        engine->StepFixed();
        ++frames;
    }
    EXPECT_EQ(probe->count, 10);
    EXPECT_EQ(frames, 20);
}

// The game clock stands still while the program stops it; the real clock
// runs on. A wait and an invocation on the game clock come due only after
// as much running game time as they asked for.
TEST_F(SequenceTest, WaitsOnTheGameClockStandStillWhileItIsStopped) {
    struct Wait {
        static Task Run(Probe& p, Clock clock) {
            co_await WaitSeconds(1.0, clock);
            p.events.push_back(clock == Clock::game ? "game done" : "real done");
        }
    };
    engine->StepFixed();
    probe->events.clear();
    const double startedAt = engine->time().gameTime;
    probe->StartCoroutine(Wait::Run(*probe, Clock::game), "Game");
    probe->StartCoroutine(Wait::Run(*probe, Clock::real), "Real");
    probe->InvokeRepeating("Ping", 0.5, 0.5, Clock::game);
    engine->RunFor(0.25);
    engine->SetGameClockRunning(false);
    engine->RunFor(5.0);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"real done"})) << "only the real clock ran past 1 s";
    EXPECT_NEAR(engine->time().gameTime - startedAt, 0.25, 1e-9);
    EXPECT_EQ(engine->time().gameDeltaTime, 0.0f);
    engine->SetGameClockRunning(true);
    engine->RunFor(0.7);  // game time about 0.95: one ping at 0.5, the wait still open
    EXPECT_EQ(probe->events, (std::vector<std::string>{"real done", "Ping"}));
    engine->RunFor(0.1);
    // Invocations run before sequences within a frame.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"real done", "Ping", "Ping", "game done"}));
}

TEST_F(SequenceTest, InvokeRepeatingTicksOnTheSecondAndCancelsByName) {
    probe->InvokeRepeating("Ping", 1.0, 1.0);
    probe->Invoke("Ping", 0.5);
    engine->RunFor(3.0);
    int pings = 0;
    for (auto& e : probe->events) pings += e == "Ping";
    EXPECT_EQ(pings, 4);  // 0.5 s, then 1, 2, 3 s
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    probe->CancelInvoke("Ping");
    EXPECT_FALSE(probe->IsInvoking());
    engine->RunFor(2.0);
    int after = 0;
    for (auto& e : probe->events) after += e == "Ping";
    EXPECT_EQ(after, 4);
}

TEST_F(SequenceTest, TimeScaleSlowsSecondsWaits) {
    engine->SetTimeScale(0.5f);
    probe->StartCoroutine("Repeat", Value(3));  // count 1 now, then every 0.5 scaled s
    engine->RunFor(0.95);  // 57 frames: 0.475 scaled seconds
    EXPECT_EQ(probe->count, 1);
    engine->RunFor(0.05);  // frame 60: 0.5 scaled seconds
    EXPECT_EQ(probe->count, 2);
}

}  // namespace
}  // namespace tidy::test
