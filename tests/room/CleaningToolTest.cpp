// The cleaning tools in the real rooms: a stroke over dirt, the wrong tool,
// two pieces in one stroke, the budget running out, one tool at a time, the
// guards, time running out and the tutorial's tool lesson.

#include <gtest/gtest.h>

#include "state/tutorial_access.h"

#include "fixtures/items/item_play.h"
#include "room/Tutorial.h"
#include "state/GameData.h"
#include "state/PlayOptions.h"
#include "tidy/physics.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

struct ToolPlay : ItemPlay {
    std::vector<GameObject*> Dirt(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : engine->AllObjects(false))
            if (Item* it = o->GetComponent<Item>(); it && it->enabled() && o->name() == name) out.push_back(o);
        return out;
    }
    GameObject* Slot(int k) { return Find("Tool0" + std::to_string(k) + "Mask"); }
    bool SlotShown(int k) {
        return Slot(k)->GetComponent<Mask>()->enabled() && Slot(k)->GetComponent<Image>()->enabled();
    }
    bool InactiveShown(int k) {
        return Find("ToolSlot" + std::to_string(k))->Find("toolInactive")->GetComponent<Image>()->enabled();
    }
    bool AtHome(CleaningTool* t) {
        return t->gameObject().parent() == t->startParent.Get() &&
               Distance(t->gameObject().position(), t->startPosition) < 1e-4f;
    }
};

TEST_F(ToolPlay, StrokeOverDirtWipesItFliesHomeAndHoldsTheRoomMeanwhile) {
    Play(1);
    CleaningTool* duster = Tool(1);
    GameObject* cobweb = Dirt("Cobweb").front();
    ASSERT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 2);

    DragTo(&duster->gameObject(), cobweb->position());
    EXPECT_TRUE(cobweb->GetComponent<Item>()->taskCompleted);
    EXPECT_FALSE(cobweb->GetComponent<Collider2D>()->enabled()) << "a later stroke won't find it";
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 1);
    EXPECT_FALSE(duster->usedUp);
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 1);
    EXPECT_TRUE(StateOf<Handling>(*engine).toolAnimating());
    EXPECT_TRUE(StateOf<Handling>(*engine).taskAnimating());

    // While it works nothing else is taken: not a tap, not another tool.
    Tap(Find("Picture1"));
    EXPECT_FALSE(ItemOf("Picture1")->rotated);
    CleaningTool* brush = Tool(2);
    DragTo(&brush->gameObject(), Dirt("Dirt").front()->position());
    EXPECT_FALSE(brush->dragging);
    EXPECT_TRUE(AtHome(brush));

    // On its way home it flies unclipped.
    bool slotHidden = false;
    for (int i = 0; i < 180 && StateOf<Handling>(*engine).activeToolSlot() != 0; ++i) {
        engine->StepFixed();
        slotHidden = slotHidden || !SlotShown(1);
    }
    EXPECT_TRUE(slotHidden);
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
    EXPECT_TRUE(AtHome(duster));
    EXPECT_TRUE(SlotShown(1));
    EXPECT_FALSE(InactiveShown(1)) << "one cobweb is still left for it";

    engine->RunFor(1.5);
    EXPECT_FALSE(StateOf<Handling>(*engine).toolAnimating());
    EXPECT_EQ(tasks->reports(), 1);
    Tap(Find("Picture1"));
    EXPECT_TRUE(ItemOf("Picture1")->rotated) << "items are taken again once the tool is home";
}

// A grab while the last stroke's tool is still at work or flying home is
// refused out loud: the refused sound for any tool, and with clear cues a
// resting tool shakes in its slot (and ends where it was).
TEST_F(ToolPlay, AGrabWhileAnotherToolWorksIsRefusedOutLoud) {
    for (bool cues : {false, true}) {
        SCOPED_TRACE(cues ? "clear cues" : "options off");
        Play(1);
        ASSERT_TRUE(PlayOptions::Set(*engine, &PlayOptions::clearCues, cues));
        CleaningTool* duster = Tool(1);
        CleaningTool* brush = Tool(2);
        const Vec3 brushHome = brush->gameObject().position();
        DragTo(&duster->gameObject(), Dirt("Cobweb").front()->position());
        ASSERT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 1);

        Hush();
        DragTo(&brush->gameObject(), Dirt("Dirt").front()->position());
        EXPECT_FALSE(brush->dragging);
        EXPECT_TRUE(Sounding(&SoundManager::error)) << "the refused sound, as for a wrong drop";
        float furthest = 0;
        for (int i = 0; i < 30; ++i) {
            engine->StepFixed();
            furthest = std::max(furthest, Distance(brush->gameObject().position(), brushHome));
        }
        if (cues) EXPECT_GT(furthest, 0.05f) << "it shakes";
        else EXPECT_EQ(furthest, 0.0f) << "no shake without clear cues";
        EXPECT_LT(Distance(brush->gameObject().position(), brushHome), 1e-4f) << "and rests where it was";

        // The used tool itself, grabbed while it is still at work: the sound,
        // and it carries on home.
        Hush();
        DragTo(&duster->gameObject(), duster->gameObject().position() + Vec3{1, 0, 0});
        EXPECT_TRUE(Sounding(&SoundManager::error));
        EXPECT_FALSE(duster->dragging);
        engine->RunFor(2.0);
        EXPECT_TRUE(AtHome(duster));
        EXPECT_TRUE(AtHome(brush));
        EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
    }
}

TEST_F(ToolPlay, WrongToolFindsNothingAndReturnsWithoutSpending) {
    Play(1);
    CleaningTool* sponge = Tool(3);
    GameObject* cobweb = Dirt("Cobweb").front();
    Hush();
    DragTo(&sponge->gameObject(), cobweb->position());
    EXPECT_TRUE(Sounding(&SoundManager::error));
    EXPECT_FALSE(cobweb->GetComponent<Item>()->taskCompleted);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft(), (std::array<std::int32_t, 3>{2, 2, 2}));
    engine->RunFor(0.6);
    EXPECT_TRUE(AtHome(sponge));
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
    EXPECT_TRUE(SlotShown(3));
    engine->RunFor(2);
    EXPECT_EQ(tasks->reports(), 0);
}

TEST_F(ToolPlay, OneStrokeOverBothCobwebsSpendsTheWholeBudget) {
    Play(1);
    CleaningTool* duster = Tool(1);
    std::vector<GameObject*> webs = Dirt("Cobweb");
    ASSERT_EQ(webs.size(), 2u);
    webs[1]->SetPosition(webs[0]->position() + Vec3{0.3f, 0, 0});

    DragTo(&duster->gameObject(), webs[0]->position() + Vec3{0.15f, 0, 0});
    for (GameObject* w : webs) EXPECT_TRUE(w->GetComponent<Item>()->taskCompleted);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 0);
    EXPECT_TRUE(duster->usedUp);

    engine->RunFor(0.1);
    EXPECT_FALSE(InactiveShown(1)) << "shown once the tool is home";
    engine->RunFor(2.0);
    EXPECT_TRUE(AtHome(duster));
    EXPECT_TRUE(InactiveShown(1));
    EXPECT_EQ(tasks->reports(), 2);

    // Used up for the rest of the room.
    DragTo(&duster->gameObject(), {0, 0, 0});
    EXPECT_FALSE(duster->dragging);
    EXPECT_TRUE(AtHome(duster));
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
}

TEST_F(ToolPlay, RoomThatHoldsStillRefusesTools) {
    MakeGame();
    OpenRoom(1);
    ASSERT_TRUE(StateOf<RoomPlay>(*engine).paused());
    CleaningTool* duster = Tool(1);
    engine->RunFor(0.1);
    DragTo(&duster->gameObject(), Dirt("Cobweb").front()->position());
    EXPECT_FALSE(duster->dragging);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 2);
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
}

TEST_F(ToolPlay, TimeRunningOutSendsTheHeldToolHome) {
    Play(1);
    CleaningTool* duster = Tool(1);
    GameObject* cobweb = Dirt("Cobweb").front();
    duster->OnBeginDrag(At(duster->gameObject().position()));
    ASSERT_TRUE(duster->dragging);
    duster->OnDrag(At(cobweb->position()));
    StateOf<Countdown>(*engine).RunOut();
    Hush();
    duster->OnEndDrag(At(cobweb->position()));
    EXPECT_FALSE(Sounding(&SoundManager::error));
    engine->RunFor(0.6);
    EXPECT_TRUE(AtHome(duster));
    EXPECT_EQ(StateOf<Handling>(*engine).activeToolSlot(), 0);
    EXPECT_FALSE(cobweb->GetComponent<Item>()->taskCompleted);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 2);
}

TEST_F(ToolPlay, TutorialLetsOnlyTheFirstToolWorkInItsTurn) {
    Play(1);
    StateOf<TutorialState>(*engine).SetDue(true);
    StateOf<PlayerProgress>(*engine).ForgetTutorialShown();
    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::toolTurn);

    CleaningTool* brush = Tool(2);
    DragTo(&brush->gameObject(), Dirt("Dirt").front()->position());
    EXPECT_FALSE(brush->dragging);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[1], 2);

    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::toolDemo);  // the pointer is showing the stroke
    CleaningTool* duster = Tool(1);
    duster->OnBeginDrag(At(duster->gameObject().position()));
    EXPECT_FALSE(duster->dragging);

    TutorialStateForTests::MoveTo(StateOf<TutorialState>(*engine), TutorialPhase::toolTurn);
    DragTo(&duster->gameObject(), Dirt("Cobweb").front()->position());
    EXPECT_EQ(StateOf<TutorialState>(*engine).phase(), TutorialPhase::toolDone);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft()[0], 1);
}

}  // namespace
}  // namespace tidy::test
