// The first-time tutorial in the real room: the four lessons played through
// injected touches, the refusals while a lesson waits, the standing clock,
// the lessons shown again after an idle spell, the demonstrations, and the
// rooms where the tutorial is removed or cannot run.

#include <gtest/gtest.h>

#include "internal/json.h"
#include "state/tutorial_access.h"

#include <functional>

#include "fixtures/items/item_play.h"
#include "room/Tutorial.h"
#include "state/GameData.h"
#include "tidy/animator.h"
#include "tidy/automation.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/physics.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct TutorialPlay : ItemPlay {
    // Room n as a first-time player finds it: no "TUTORIAL" in the store.
    void FirstTime(int n, std::uint64_t seed = 7) {
        MakeGame(seed);
        engine->settings().DeleteKey("TUTORIAL");
        engine->RegisterType(TaskRecorder::StaticType());
        OpenRoom(n);
        tasks = Find("Main Camera")->AddComponent<TaskRecorder>();
    }
    Tutorial* Tut() { return Find("Main Camera")->GetComponent<Tutorial>(); }
    GameObject* Pointer() { return Find("Canvas/Tutorial/Pointer"); }
    Button* HintButton() { return Find("Canvas/Hud/BtnHint")->GetComponent<Button>(); }

    // Frames until done() holds; false when maxSec pass first.
    bool RunUntil(const std::function<bool()>& done, double maxSec) {
        double end = engine->time().unscaledTime + maxSec;
        while (!done() && engine->time().unscaledTime < end) engine->StepFixed();
        return done();
    }
    bool RunUntilPhase(TutorialPhase phase, double maxSec) {
        return RunUntil([&] { return StateOf<TutorialState>(*engine).phase() == phase; }, maxSec);
    }

    // The room's open dirt of the duster (slot 1).
    std::vector<GameObject*> Cobwebs() {
        std::vector<GameObject*> out;
        const int layer = engine->LayerIndex("Tool1Interact");
        for (Item* it : engine->FindObjectsOfType<Item>())
            if (it->enabled() && it->gameObject().layer() == layer && it->GetComponent<Collider2D>()->enabled())
                out.push_back(&it->gameObject());
        return out;
    }
    bool ToolAtHome(CleaningTool* t) {
        return t->gameObject().parent() == t->startParent.Get() &&
               Distance(t->gameObject().position(), t->startPosition) < 1e-4f;
    }
    // The player's tries at what no lesson asks for; none may take.
    void ExpectOtherActionsRefused() {
        SCOPED_TRACE("phase " + std::to_string(static_cast<int>(StateOf<TutorialState>(*engine).phase())));
        const TutorialPhase phase = StateOf<TutorialState>(*engine).phase();
        const int reports = tasks->reports();
        Tap(Find("Picture1"));
        EXPECT_FALSE(ItemOf("Picture1")->rotated);
        GameObject* monitor = Find("BabyMonitor");
        Vec3 at = monitor->position();
        DragTo(monitor, Anchor("E13")->position());
        EXPECT_FALSE(ItemOf("BabyMonitor")->taskCompleted);
        EXPECT_LT(Distance(monitor->position(), at), 1e-4f) << "the monitor stays put";
        CleaningTool* brush = Tool(2);
        DragTo(&brush->gameObject(), Find("Dirt")->position());
        EXPECT_FALSE(brush->dragging);
        EXPECT_TRUE(ToolAtHome(brush));
        EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), phase);
        EXPECT_EQ(tasks->reports(), reports);
    }
};

TEST_F(TutorialPlay, AFirstTimePlayerLearnsTheFourGesturesAndThenPlaysOn) {
    FirstTime(1);
    ASSERT_TRUE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(StateOf<TutorialState>(*engine).instance().Get(), Tut());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolDemo);
    EXPECT_TRUE(Pointer()->activeSelf());
    EXPECT_FALSE(HintButton()->interactable) << "locked until the hint lesson";

    // Tool lesson: the hand shows the stroke, then it is the player's turn.
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::toolTurn, 4.0));
    EXPECT_EQ(DumpWorld(*engine)["statics"]["Tutorial"]["TutorialPhase"], 2) << "scripts read the phase by its number";
    engine->RunFor(0.4);  // the duster is back in its slot
    CleaningTool* duster = Tool(1);
    ASSERT_TRUE(ToolAtHome(duster));
    ExpectOtherActionsRefused();
    GameObject* cobweb = Cobwebs().front();
    DragTo(&duster->gameObject(), cobweb->position());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolDone);
    EXPECT_FALSE(cobweb->GetComponent<Collider2D>()->enabled()) << "the stroke wiped it";

    // Tap lesson, on the blanket under F2Start.
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::tapTurn, 4.0));
    GameObject* blanket = Tut()->tapLessonStart->child(0);
    EXPECT_EQ(blanket->name(), "Blanket_A");
    ExpectOtherActionsRefused();
    const int wiped = tasks->reports();
    Tap(blanket);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::tapDone);
    EXPECT_NE(Anchor("E7")->Find("Blanket_B"), nullptr);

    // Drag lesson: the candle goes from the bed to the dresser.
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::dragTurn, 9.0));
    GameObject* candle = Tut()->dragLessonStart->child(0);
    ASSERT_EQ(candle->name(), "Candle");
    EXPECT_LT(candle->localPosition().Length(), 1e-3f) << "back in place after the demonstration";
    ExpectOtherActionsRefused();
    DragTo(candle, Tut()->dragLessonEnd->position());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::dragDone);

    // Hint lesson: the button opens for it.
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::hintTurn, 4.0));
    EXPECT_TRUE(HintButton()->interactable);
    engine->RunFor(0.6);  // the candle has settled
    ExpectOtherActionsRefused();
    TapUI("Canvas/Hud/BtnHint");
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::hintShown);
    EXPECT_EQ(StateOf<RoomHints>(*engine).hintsLeft(), 3) << "the tutorial's hint is free";
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 285) << "the clock stood through the lessons";

    ASSERT_TRUE(RunUntilPhase(TutorialPhase::over, 6.0));
    EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(engine->settings().GetInt("TUTORIAL", 0), 1);
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).tutorialShown(), 1);
    EXPECT_FALSE(Tut()->progress().Running());
    EXPECT_EQ(tasks->reports(), wiped + 2) << "the blanket and the candle";

    // The room now plays as usual: any item, and the clock runs.
    engine->RunFor(0.6);
    Tap(Find("Picture1"));
    EXPECT_TRUE(ItemOf("Picture1")->rotated);
    engine->RunFor(2.0);
    EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), 285);
}

TEST_F(TutorialPlay, TheDemonstratedStrokeEndsOnACobwebWhereverTheyHang) {
    // The cobwebs' corners are chosen at random; every seed must see the
    // duster carried onto one of them.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FirstTime(1, seed);
        CleaningTool* duster = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            duster = Pointer()->childCount() ? Pointer()->child(0)->GetComponent<CleaningTool>() : nullptr;
            return duster != nullptr;
        }, 2.0)) << "the hand takes the duster";
        engine->RunFor(1.05);  // the carry takes 1 s, then rests
        ASSERT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolDemo);
        Vec3 at = duster->gameObject().position();
        EXPECT_LT(Distance2D(at, Tut()->toolLessonEnd->position()), 1e-3f);
        const int mask = engine->physics().LayerMask("Tool1Interact");
        EXPECT_FALSE(engine->physics().OverlapCircleAll(at.xy(), 0.5f, mask).empty())
            << "a stroke released here would wipe a cobweb";
        EXPECT_EQ(tasks->reports(), 0) << "the demonstration wipes nothing";
        ASSERT_TRUE(RunUntilPhase(TutorialPhase::toolTurn, 1.0));
        engine->RunFor(0.4);
        EXPECT_TRUE(ToolAtHome(duster)) << "the duster flies back for the player";
    }
}

TEST_F(TutorialPlay, TheToolLessonComesAgainAfterFiveIdleSecondsButNotWhileTheToolIsHeld) {
    FirstTime(1);
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::toolTurn, 4.0));
    engine->RunFor(4.8);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolTurn);
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::toolDemo, 0.4)) << "shown again 5 s after the duster went back";
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::toolTurn, 3.5)) << "and the turn comes back";
    engine->RunFor(0.4);

    // Holding the duster for longer than that is not idling.
    CleaningTool* duster = Tool(1);
    Input& in = engine->input();
    Vec2 from = Screen(duster->gameObject().position());
    in.InjectPress(from);
    engine->StepFixed();
    in.InjectMove(from + Vec2{0, -(in.dragThresholdPx() + 2)});
    engine->StepFixed();
    in.InjectMove(from + Vec2{0, -60});
    engine->StepFixed();
    ASSERT_TRUE(duster->dragging);
    engine->RunFor(7.0);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolTurn);
    // Let go over no dirt: a failed try; the count starts from the release.
    in.InjectRelease(from + Vec2{0, -60});
    engine->StepFixed();
    engine->RunFor(4.8);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolTurn);
    EXPECT_TRUE(RunUntilPhase(TutorialPhase::toolDemo, 0.4));
}

TEST_F(TutorialPlay, TheDragLessonComesAgainAfterFiveIdleSecondsAndTheCandleStaysPut) {
    FirstTime(1);
    // Straight to the drag lesson, as after the tap.
    Tut()->StopAllCoroutines();
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::dragDemo);
    Tut()->StartCoroutine("TutorialProgress");
    GameObject* candle = Tut()->dragLessonStart->child(0);
    auto* sprite = candle->GetComponent<SpriteRenderer>();

    engine->RunFor(2.1);
    EXPECT_EQ(sprite->sortingLayerName, "UI") << "shown above the room, under the hand";
    engine->RunFor(2.0);
    // The hand carries it to its place...
    ASSERT_TRUE(RunUntil([&] { return Distance2D(candle->position(), Tut()->dragLessonEnd->position()) < 0.05f; }, 1.3));
    EXPECT_LT(Distance2D(Pointer()->position(), candle->position()), 1e-3f);
    // ...and it slides back for the player.
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::dragTurn, 2.0));
    EXPECT_LT(candle->localPosition().Length(), 1e-3f);
    EXPECT_EQ(tasks->reports(), 0);

    engine->RunFor(4.8);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::dragTurn);
    EXPECT_TRUE(RunUntilPhase(TutorialPhase::dragDemo, 0.4)) << "shown again";
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::dragTurn, 7.0));
    // A drop off its place is a failed try: the lesson still waits.
    DragTo(candle, Anchor("E13")->position());
    EXPECT_FALSE(ItemOf("Candle")->taskCompleted);
    engine->RunFor(0.5);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::dragTurn);
    EXPECT_EQ(sprite->sortingLayerName, "Default");
}

TEST_F(TutorialPlay, TheTapAndHintLessonsWaitAsLongAsThePlayerNeeds) {
    FirstTime(1);
    Tut()->StopAllCoroutines();
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::toolDone);
    Tut()->StartCoroutine("TutorialProgress");
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::tapTurn, 2.1));
    engine->RunFor(30);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::tapTurn);

    Tut()->StopAllCoroutines();
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::dragDone);
    Tut()->StartCoroutine("TutorialProgress");
    ASSERT_TRUE(RunUntilPhase(TutorialPhase::hintTurn, 2.1));
    engine->RunFor(30);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::hintTurn);
    EXPECT_TRUE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 285);
}

TEST_F(TutorialPlay, ACompletedTutorialIsRemovedWithItsPointer) {
    MakeGame();  // "TUTORIAL" = 1
    OpenRoom(1);
    engine->StepFixed();
    EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(Find("Canvas/Tutorial"), nullptr);
    EXPECT_FALSE(Tut()->enabled());
    EXPECT_EQ(Tut()->RunningCoroutines(), 0);
    EXPECT_TRUE(HintButton()->interactable);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::notStarted);
}

TEST_F(TutorialPlay, TheDeveloperFlagRunsTheTutorialAgain) {
    MakeGame();  // completed before
    StateOf<PlayerProgress>(*engine).PlayTutorialAlways(true);
    OpenRoom(1);
    EXPECT_TRUE(StateOf<TutorialState>(*engine).active());
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).tutorialShown(), 0);
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolDemo);
    EXPECT_TRUE(RunUntilPhase(TutorialPhase::toolTurn, 4.0));
}

TEST_F(TutorialPlay, ARoomWithoutTheLessonsPlaysWithoutTheTutorialAndKeepsItDue) {
    // The lessons are laid out in room 1, the first room played.
    for (int room : {2, 5, 8}) {
        SCOPED_TRACE("room " + std::to_string(room));
        LogCapture log;
        FirstTime(room);
        EXPECT_EQ(log.Count("Tutorial: "), 1);
        EXPECT_EQ(log.Count("the room is played without the tutorial"), 1);
        EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
        EXPECT_EQ(Find("Canvas/Tutorial"), nullptr);
        EXPECT_FALSE(engine->settings().HasKey("TUTORIAL"));
        engine->RunFor(3.5);
        EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), 300 - 15 * room) << "the countdown runs";
    }
}

TEST_F(TutorialPlay, ALessonObjectMissingInTheSceneSkipsTheTutorial) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> spoil;
    };
    const Case cases[] = {
        {"tapLessonStart", [](Engine& e) { e.Find("Main Camera")->GetComponent<Tutorial>()->tapLessonStart = {}; }},
        {"dragLessonEnd", [](Engine& e) { e.Find("Main Camera")->GetComponent<Tutorial>()->dragLessonEnd = {}; }},
        {"toolLessonStart", [](Engine& e) { e.Find("Main Camera")->GetComponent<Tutorial>()->toolLessonStart = {}; }},
        {"toolLessonSlot", [](Engine& e) { e.Find("Main Camera")->GetComponent<Tutorial>()->toolLessonSlot = {}; }},
        {"animPointer", [](Engine& e) { e.Find("Main Camera")->GetComponent<Tutorial>()->animPointer = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGame();
        engine->settings().DeleteKey("TUTORIAL");
        Engine* e = engine.get();
        engine->OnSceneLoaded([&c, e](const std::string& name) {
            if (name == "Room") c.spoil(*e);
        });
        LogCapture log;
        OpenRoom(1);
        EXPECT_EQ(log.Count(std::string("(") + c.what), 1);
        EXPECT_FALSE(StateOf<TutorialState>(*engine).active());
        engine->RunFor(2.2);
        Tap(Find("Picture1"));
        EXPECT_TRUE(ItemOf("Picture1")->rotated) << "the room plays";
    }
}

}  // namespace
}  // namespace tidy::test
