// The room start-up through the engine: items, hint pictures, tools, the
// start pause, screen fitting.

#include <gtest/gtest.h>

#include "content/ItemsData.h"
#include "room/CleaningTool.h"
#include "room/Item.h"
#include "room/Tutorial.h"
#include "room/room_fixture.h"
#include "tidy/automation.h"
#include "tidy/button.h"
#include "tidy/log.h"
#include "tidy/sprite.h"
#include "tidy/ui.h"

namespace tidy::test {
namespace {

constexpr int kSizes[8] = {24, 27, 30, 35, 35, 39, 38, 39};

int CountItems(Engine& e, bool hints) {
    int n = 0;
    for (GameObject* o : e.AllObjects(true)) {
        if (o->destroyed() || !o->GetComponent<Item>()) continue;
        bool isHint = o->name().rfind("HLP_", 0) == 0;
        if (isHint == hints) ++n;
    }
    return n;
}

class RoomStartTest : public RoomFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RoomStartTest, CreatesOneItemPerRecordWithHintPicturesAndCounter) {
    const int room = GetParam();
    OpenRoom(room);
    EXPECT_EQ(StateOf<RoomTasks>(*engine).total(), kSizes[room - 1]);
    EXPECT_EQ(CountItems(*engine, false), kSizes[room - 1]);
    EXPECT_EQ(Find("Canvas/Hud/Tasks/TxtAllTasks")->GetComponent<Text>()->text, std::to_string(kSizes[room - 1]));
    EXPECT_EQ(Find("Canvas/Hud/Tasks/TxtCompletedTasks")->GetComponent<Text>()->text, "0");

    // Hint pictures exist exactly for rotate and changeSprite records and for
    // move records that stay out of a holder.
    int expectedHints = 0;
    for (const auto& [key, r] : StateOf<CurrentRoom>(*engine).data()->items) {
        bool moved = r.action == ItemActionType::move || r.action == ItemActionType::moveAndChangeSprite;
        if (r.action == ItemActionType::rotate || r.action == ItemActionType::changeSprite || (moved && !r.destroyWithHolder))
            ++expectedHints;
    }
    EXPECT_EQ(CountItems(*engine, true), expectedHints);
    for (GameObject* o : engine->AllObjects(true)) {
        if (o->name().rfind("HLP_", 0) != 0 || o->destroyed()) continue;
        EXPECT_FALSE(o->GetComponent<Item>()->enabled()) << o->Path();
        EXPECT_EQ(o->GetComponent<SpriteRenderer>()->sortingLayerName, "HINT");
        EXPECT_EQ(o->GetComponent<SpriteRenderer>()->color.a, 0) << "hidden until a hint is used";
        EXPECT_NE(o->Path().find("HelpImageBG/Room" + std::to_string(room) + "/"), std::string::npos) << o->Path();
    }
    EXPECT_FALSE(Find("HintCanvas/HelpImageBG")) << "the overlay is switched off after set-up";

    // Only this room's decorations are left.
    engine->StepFixed();
    for (int other = 1; other <= 8; ++other)
        EXPECT_EQ(Find("BackgroundCanvas/ImageBG/Room" + std::to_string(other)) != nullptr, other == room);
}

TEST_P(RoomStartTest, CleanRecordsLandOnTheirToolLayerAndBudget) {
    const int room = GetParam();
    OpenRoom(room);
    std::array<int, 3> expected{0, 0, 0};
    for (const auto& [key, r] : StateOf<CurrentRoom>(*engine).data()->items) {
        if (r.action != ItemActionType::clean) continue;
        int slot = r.tool == ToolType::duster ? 0 : r.tool == ToolType::brush ? 1 : 2;
        ++expected[static_cast<std::size_t>(slot)];
    }
    EXPECT_EQ(StateOf<RoomTasks>(*engine).toolActionsLeft(), expected);
    for (GameObject* o : engine->AllObjects(true)) {
        Item* it = o->GetComponent<Item>();
        if (!it || !it->enabled() || it->itemActionType != ItemActionType::clean) continue;
        std::string layer = engine->LayerName(o->layer());
        EXPECT_TRUE(layer == "Tool1Interact" || layer == "Tool2Interact" || layer == "Tool3Interact") << o->Path();
    }
    // Three tools, in their slots, numbered.
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = Find("Tool0" + std::to_string(k) + "Mask");
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(slot->childCount(), 1u);
        EXPECT_EQ(slot->child(0)->GetComponent<CleaningTool>()->toolSlot, k);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomStartTest, ::testing::Range(1, 9),
                         NumberedName{"Room"});

TEST_F(RoomFixture, RoomHoldsStillForTwoSeconds) {
    OpenRoom(1);
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(1.9);
    EXPECT_TRUE(StateOf<RoomPlay>(*engine).paused());
    engine->RunFor(0.15);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused());
    EXPECT_EQ(StateOf<Countdown>(*engine).timeLeftSec(), 285);
}

TEST_F(RoomFixture, ItemsStartAtOneOfTheirAnchorsWithTheirRecordValues) {
    OpenRoom(1);
    // "Cobweb*1" starts at A1 or A3; "Cobweb*2" elsewhere.
    GameObject* cob = nullptr;
    int cobwebs = 0;
    for (GameObject* o : engine->AllObjects(true)) {
        if (o->name() != "Cobweb" || !o->GetComponent<Item>()->enabled()) continue;
        ++cobwebs;
        if (o->parent()->name() == "A1" || o->parent()->name() == "A3") cob = o;
    }
    EXPECT_EQ(cobwebs, 2);
    ASSERT_NE(cob, nullptr);
    EXPECT_EQ(cob->localScale(), (Vec3{40, 40, 1}));
    EXPECT_NEAR(cob->localRotation().ZDegrees(), -45, 1e-3);
    Item* it = cob->GetComponent<Item>();
    EXPECT_EQ(it->itemActionType, ItemActionType::clean);
    EXPECT_NEAR(it->startPosition.x, cob->position().x, 1e-4);

    GameObject* drawer = engine->Find("ImageBG/Room1/A11/Drawer");
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->GetComponent<Item>()->dependentItems, (std::vector<std::string>{"Benkica", "Sweater", "Sock2", "Sock1", "Shorts"}));
    GameObject* sock = engine->Find("Sock1");
    ASSERT_NE(sock, nullptr);
    Item* s = sock->GetComponent<Item>();
    ASSERT_TRUE(s->endPosition);
    EXPECT_EQ(s->endPosition->name(), "E11");
    EXPECT_EQ(s->itemHolder, "Drawer");
    EXPECT_TRUE(s->destroyWithItemHolder);
}

TEST_F(RoomFixture, ScreenFittingScalesTheRoomWithTheScreenShape) {
    EXPECT_FLOAT_EQ(RoomScene::FitScale(1920, 1080), 1.0f);
    EXPECT_NEAR(RoomScene::FitScale(2048, 1536), 0.969, 1e-3);
    EXPECT_NEAR(RoomScene::FitScale(2160, 1080), 1.016, 1e-3);
    OpenRoom(2);
    EXPECT_FLOAT_EQ(Find("BackgroundCanvas/ImageBG")->localScale().x, 1.0f);
}

TEST_F(RoomFixture, ADueTutorialWithoutLessonObjectsLetsTheRoomBePlayedAndStaysDue) {
    MakeGame();
    engine->settings().DeleteKey("TUTORIAL");
    // The room scene as it would be without its lesson objects.
    Engine* e = engine.get();
    engine->OnSceneLoaded([e](const std::string& name) {
        if (name != "Room") return;
        Tutorial* t = e->Find("Main Camera")->GetComponent<Tutorial>();
        t->animPointer = {};
        t->toolLessonStart = t->toolLessonSlot = t->toolLessonEnd = t->tapLessonStart = t->dragLessonStart = t->dragLessonEnd = t->hintLessonStart = {};
    });
    LogCapture log;
    OpenRoom(1);
    EXPECT_EQ(StateOf<PlayerProgress>(*engine).tutorialShown(), 0);
    EXPECT_FALSE(StateOf<TutorialState>(*engine).active()) << "taps and drags must not wait for lessons that never come";
    EXPECT_EQ(log.Count("Tutorial: the scene has no lesson objects"), 1);
    EXPECT_FALSE(engine->settings().HasKey("TUTORIAL")) << "not recorded as done";
    engine->RunFor(3.5);
    EXPECT_LT(StateOf<Countdown>(*engine).timeLeftSec(), 285) << "the countdown runs";
}

TEST_F(RoomFixture, StartUpCreatesEveryItemQuietlyAndWithoutErrors) {
    MakeGame();
    LogCapture log;
    OpenRoom(8);
    int errors = 0;
    for (const auto& l : log.Lines()) errors += l.rfind("error:", 0) == 0 || l.rfind("warning:", 0) == 0;
    EXPECT_EQ(errors, 0) << [&] { std::string all; for (auto& l : log.Lines()) all += l + "\n"; return all; }();
    EXPECT_TRUE(Find("Chandelier")) << "the room's items are there";
    EXPECT_EQ(log.Count("Chandelier"), 0) << "no list of item names at every room start";
}

// An object the scene leaves unset is named once, by scene, class and field;
// the room still starts and plays.
TEST_F(RoomFixture, AnObjectTheSceneLeavesUnsetIsNamedOnceAndTheRoomStillPlays) {
    MakeGame();
    Engine* e = engine.get();
    engine->OnSceneLoaded([e](const std::string& name) {
        if (name != "Room") return;
        auto* room = e->Find("Main Camera")->GetComponent<RoomScene>();
        room->topLeftBorder = {};
        room->toolSlots[1] = {};
    });
    LogCapture log;
    OpenRoom(1);
    EXPECT_EQ(log.Count("Room: RoomScene.topLeftBorder is not set"), 1);
    EXPECT_EQ(log.Count("Room: RoomScene.toolSlots is not set"), 1);
    EXPECT_TRUE(Find("Picture1")) << "the room's items are there";
    EXPECT_GT(StateOf<RoomTasks>(*engine).total(), 0);
    engine->RunFor(2.2);
    EXPECT_FALSE(StateOf<RoomPlay>(*engine).paused()) << "and it starts";
}

// Each concern of the room is a behaviour of its own on the main camera
// object; a button names an operation there, and exactly one of them must
// take it (none: the button is dead; two: the press acts twice).
TEST_F(RoomFixture, EveryButtonOfTheRoomReachesExactlyOneOperation) {
    OpenRoom(1);
    int buttons = 0;
    for (GameObject* o : engine->AllObjects(true)) {
        auto* button = o->GetComponent<Button>();
        if (!button) continue;
        for (const ButtonBinding& b : button->onClick) {
            ++buttons;
            GameObject* target = b.target.Get();
            ASSERT_TRUE(target) << o->Path() << " -> " << b.op;
            int receivers = 0;
            for (const auto& c : target->components()) receivers += c->Type().FindOp(b.op) != nullptr;
            EXPECT_EQ(receivers, 1) << o->Path() << " -> " << target->Path() << "." << b.op;
        }
    }
    EXPECT_GT(buttons, 15) << "the hud, the options menu and the pop-ups";
}

}  // namespace
}  // namespace tidy::test
